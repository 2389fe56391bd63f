#include "platform/db/DatabaseFile.h"

#include "platform/db/SqliteError.h"
#include "platform/db/SqliteFile.h"
#include "platform/error/AppError.h"
#include "platform/error/FileErrorText.h"

#include <QFile>

namespace dorvex::db {

namespace {

// Writes the database header (encrypted when keyed), so the file is a database from now on.
void writeEmptyDatabase(const QString& file, const QString& password)
{
    sqlite3* raw = nullptr;
    const int result =
        sqlite3_open_v2(QFile::encodeName(file).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    SqliteHandle handle(raw);
    if (result != SQLITE_OK)
        throwEngineError(handle.get());
    keyDatabase(handle.get(), password);
    executeOnHandle(handle.get(),
                    "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; PRAGMA user_version=1; "
                    "PRAGMA user_version=0;");
}

} // namespace

void createDatabaseFile(const QString& file, const QString& password)
{
    // NewOnly creates the file or fails when it exists, with no window between test and creation.
    QFile placeholder(file);
    if (!placeholder.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (QFile::exists(file))
            throw AppError(QStringLiteral("数据库文件已经存在，不能覆盖：%1").arg(file));
        throw AppError(QStringLiteral("不能创建数据库文件 %1：%2").arg(file, fileErrorText(placeholder)));
    }
    placeholder.close();
    try {
        writeEmptyDatabase(file, password);
    } catch (...) {
        QFile::remove(file);
        throw;
    }
}

} // namespace dorvex::db
