#include "app/Database.h"

#include "app/DataFolderSetup.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/QueryCursor.h"
#include "platform/error/AppError.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace dorvex {

namespace {

bool engineAnswersCipherVersion()
{
    sqlite3* handle = nullptr;
    bool answered = false;
    if (sqlite3_open_v2(":memory:", &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(handle, "PRAGMA cipher_version", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            const auto* version = sqlite3_column_text(statement, 0);
            answered = version != nullptr && *version != '\0';
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(handle);
    return answered;
}

} // namespace

bool EncryptingEngineInstalled()
{
    // The linked library cannot change while the process runs.
    static const bool installed = engineAnswersCipherVersion();
    return installed;
}

void OpenJetDatabase(db::Connection& connection, const QString& fileName, const QString& password,
                     EngineCheck engineInstalled)
{
    if (!engineInstalled())
        throw AppError(QStringLiteral("没有安装ADO驱动，请安装后再运行本程序"));
    // Whatever program opens a data folder first puts back a replacement of its databases that a
    // crash cut short, so that nobody writes into databases the next start-up would throw away.
    recoverInterruptedReplacement(QFileInfo(fileName).absolutePath());
    const QString connectionString = db::ConnectionString::forJetFile(fileName, password);
    if (connection.isOpen())
        connection.close();
    connection.setLoginPrompt(false);
    connection.setConnectionString(connectionString);
    connection.open();
}

void ExecuteStatement(db::Connection& connection, const QString& sql)
{
    db::QueryCursor query;
    query.setConnection(&connection);
    query.setSql(sql);
    query.execSql();
}

} // namespace dorvex
