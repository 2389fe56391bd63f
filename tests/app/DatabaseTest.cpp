/*
 * Tests OpenJetDatabase and ExecuteStatement against scratch database files. The tests cover
 * moving a connection from one file to another, the error text for a wrong password or a file that
 * is not a database, the engine check that runs before the connection or any file is touched, and
 * how statement errors come through. The helpers read one value from a query and turn a thrown
 * AppError into its message.
 */
#include "ScratchDatabases.h"

#include "app/Database.h"
#include "app/DatabaseFiles.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/QueryCursor.h"
#include "platform/error/AppError.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace dorvex;

namespace {

// The single value of a one-row, one-column query.
QString scalar(db::Connection& connection, const QString& sql)
{
    // Opens a fresh cursor on the given connection and reads field 0 of the row it stands on after
    // open(), so the query must return at least one row.
    db::QueryCursor query;
    query.setConnection(&connection);
    query.setSql(sql);
    query.open();
    return query.field(0)->asString();
}

// Only AppError is caught; any other exception passes through and fails the test. An empty result
// means the action threw nothing.
QString messageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const AppError& error) {
        return error.message();
    }
    return {};
}

// Passed to OpenJetDatabase as its engine probe; answering false makes it take the missing-engine
// branch.
bool engineMissing()
{
    return false;
}

} // namespace

TEST(OpenJetDatabase, OpeningAgainMovesTheConnectionToTheSecondFile)
{
    ScratchDatabases files;
    const QString first = files.create(QStringLiteral("first.mdb"));
    const QString second = files.create(QStringLiteral("second.mdb"));
    db::Connection connection;
    OpenJetDatabase(connection, first, SystemDatabasePassword);
    connection.execute(QStringLiteral("CREATE TABLE T (N VARCHAR(10))"));
    connection.execute(QStringLiteral("INSERT INTO T VALUES ('first')"));

    // After the reopen, table T from the first file must not be visible, which shows the
    // connection now points at the second file instead of keeping the first.
    OpenJetDatabase(connection, second, SystemDatabasePassword);

    EXPECT_TRUE(connection.isOpen());
    EXPECT_FALSE(connection.loginPrompt());
    EXPECT_EQ(connection.connectionString(),
              db::ConnectionString::forJetFile(second, SystemDatabasePassword));
    EXPECT_FALSE(connection.tableNames().contains(QStringLiteral("T")));
}

TEST(OpenJetDatabase, WrongPasswordOrDamagedFileGivesTheEnginesTextAndStaysClosed)
{
    ScratchDatabases files;
    const QString keyed = files.create(QStringLiteral("keyed.mdb"));
    const QString damaged = files.path(QStringLiteral("damaged.mdb"));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' make a file that exists but is not a database, so the engine reports
    // SQLITE_NOTADB, the same code it gives for the wrong key.
    file.write(QByteArray(4096, 'x'));
    file.close();

    for (const auto& [fileName, password] :
         {std::pair{keyed, QStringLiteral("wrong")}, std::pair{damaged, SystemDatabasePassword}}) {
        SCOPED_TRACE(fileName.toStdString());
        db::Connection connection;
        const QString message = messageOf([&] { OpenJetDatabase(connection, fileName, password); });
        EXPECT_TRUE(message.contains(fileName)) << message.toStdString();
        // The message must end with the engine's own text for SQLITE_NOTADB inside full-width
        // brackets.
        EXPECT_TRUE(message.endsWith(QStringLiteral("（%1）").arg(QString::fromUtf8(sqlite3_errstr(SQLITE_NOTADB)))))
            << message.toStdString();
        EXPECT_FALSE(connection.isOpen());
    }
}

TEST(OpenJetDatabase, MissingEngineIsReportedBeforeAnythingIsTouched)
{
    ScratchDatabases files;
    const QString current = files.create(QStringLiteral("current.mdb"));
    const QString other = files.path(QStringLiteral("other.mdb"));
    db::Connection connection;
    OpenJetDatabase(connection, current, SystemDatabasePassword);
    const QString kept = connection.connectionString();

    // Afterwards the connection is still open on the first file and other.mdb has not been
    // created, which shows the probe runs before any close or file access.
    const QString message =
        messageOf([&] { OpenJetDatabase(connection, other, SystemDatabasePassword, engineMissing); });

    EXPECT_EQ(message, QStringLiteral("没有安装ADO驱动，请安装后再运行本程序"));
    EXPECT_TRUE(connection.isOpen());
    EXPECT_EQ(connection.connectionString(), kept);
    EXPECT_FALSE(QFile::exists(other));
}

TEST(OpenJetDatabase, TheLinkedEngineIsTheEncryptingOne)
{
    EXPECT_TRUE(EncryptingEngineInstalled());
}

TEST(ExecuteStatement, RunsTheCommandAndPassesEngineErrorsUnchanged)
{
    ScratchDatabases files;
    db::Connection connection;
    OpenJetDatabase(connection, files.create(QStringLiteral("data.mdb")), SystemDatabasePassword);

    ExecuteStatement(connection, QStringLiteral("CREATE TABLE T (N INTEGER)"));
    ExecuteStatement(connection, QStringLiteral("INSERT INTO T VALUES (7)"));
    EXPECT_EQ(scalar(connection, QStringLiteral("SELECT SUM(N) FROM T")), QStringLiteral("7"));

    const QString message =
        messageOf([&] { ExecuteStatement(connection, QStringLiteral("DROP TABLE Missing")); });
    // The engine's own wording reaches the AppError message unchanged.
    EXPECT_TRUE(message.contains(QStringLiteral("no such table: Missing"))) << message.toStdString();
}
