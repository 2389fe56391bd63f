// Connections: connection strings, the open/close life cycle, transactions and the catalogue of
// tables and fields.
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DatabaseFile.h"
#include "platform/db/FieldKind.h"
#include "platform/error/AppError.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dorvex;
using namespace dorvex::db;

namespace {

// One password for creating every test file and for each connection string; a different one must
// make open fail.
const QString Password = QStringLiteral("pelorintavk");

TEST(ConnectionString, BuildsTheJetTextExactly)
{
    // The text is built in a fixed key order, with fixed user and security-info keys, and compared
    // in full.
    EXPECT_EQ(ConnectionString::forJetFile("/data/Varnolt.MDB", Password),
              "Provider=Microsoft.Jet.OLEDB.4.0;Jet OLEDB:Database Password=pelorintavk;User ID=Admin;"
              "Data Source=/data/Varnolt.MDB;Persist Security Info=True");
}

// Keys match in any case and values are trimmed; a double-quoted value may hold a semicolon, a
// single-quoted one turns doubled quotes into one, empty or key-less segments are skipped, and an
// absent key gives an empty string.
TEST(ConnectionString, ParsesKeysWithoutRegardToCase)
{
    const struct
    {
        const char* text;
        const char* provider;
        const char* source;
        const char* password;
    } cases[] = {
        {"Provider=Microsoft.Jet.OLEDB.4.0;Jet OLEDB:Database Password=pelorintavk;User ID=Admin;"
         "Data Source=/d/a b.mdb;Persist Security Info=True",
         "Microsoft.Jet.OLEDB.4.0", "/d/a b.mdb", "pelorintavk"},
        {"provider=SQLite; data source = /d/x.db ;", "SQLite", "/d/x.db", ""},
        {"PROVIDER=SQLite;JET OLEDB:DATABASE PASSWORD=;Data Source=", "SQLite", "", ""},
        {"Provider=SQLite;Data Source=\"/d/semi;colon.db\";Jet OLEDB:Database Password='it''s'", "SQLite",
         "/d/semi;colon.db", "it's"},
        {";;garbage;Provider=SQLite", "SQLite", "", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ConnectionString parsed = ConnectionString::parse(c.text);
        EXPECT_EQ(parsed.provider, c.provider);
        EXPECT_EQ(parsed.dataSource, c.source);
        EXPECT_EQ(parsed.password, c.password);
    }
}

class ConnectionTest : public ::testing::Test
{
protected:
    // Creates a password-protected file and, when a table name is given, adds a one-column table
    // through a separate connection that is gone before the file is returned.
    QString newDatabase(const QString& name, const QString& table = QString())
    {
        const QString file = dir.filePath(name);
        createDatabaseFile(file, Password);
        if (!table.isEmpty()) {
            Connection setup;
            setup.setConnectionString(ConnectionString::forJetFile(file, Password));
            setup.open();
            setup.execute("CREATE TABLE " + table + " (A INTEGER)");
        }
        return file;
    }

    void openOn(const QString& file)
    {
        connection.setConnectionString(ConnectionString::forJetFile(file, Password));
        connection.open();
    }

    qint64 count(const QString& sql)
    {
        auto statement = connection.prepare(sql);
        // -1 marks a statement that returned no row.
        return statement->step() ? statement->integer(0) : -1;
    }

    QTemporaryDir dir;
    Connection connection;
};

// Opening an open connection announces the close once, then opens the second file, whose table
// alone is listed.
TEST_F(ConnectionTest, OpeningAgainClosesFirstAndLeavesTheSecondFileOpen)
{
    const QString first = newDatabase("first.mdb", "FIRST");
    const QString second = newDatabase("second.mdb", "SECOND");
    QSignalSpy closing(&connection, &Connection::aboutToClose);
    QSignalSpy opened(&connection, &Connection::opened);

    openOn(first);
    EXPECT_EQ(closing.count(), 0);
    openOn(second);
    EXPECT_EQ(closing.count(), 1);
    EXPECT_EQ(opened.count(), 2);
    EXPECT_TRUE(connection.isOpen());
    EXPECT_EQ(connection.databaseName(), second);
    EXPECT_EQ(connection.tableNames(), QStringList{"SECOND"});
}

// A wrong password still closes the file that was open, announcing it, and the failed open leaves
// nothing to run statements on.
TEST_F(ConnectionTest, FailedOpenLeavesTheConnectionClosed)
{
    openOn(newDatabase("good.mdb"));
    QSignalSpy closing(&connection, &Connection::aboutToClose);
    connection.setConnectionString(ConnectionString::forJetFile(dir.filePath("good.mdb"), "wrong"));
    EXPECT_THROW(connection.open(), AppError);
    EXPECT_FALSE(connection.isOpen());
    EXPECT_EQ(closing.count(), 1);
    EXPECT_THROW(connection.execute("SELECT 1"), AppError);
}

// Only the first close is announced. A closed connection keeps its file name, so ensureOpen
// reopens it; one never given a connection string throws instead.
TEST_F(ConnectionTest, ClosedConnectionReopensOnItsOldFile)
{
    const QString file = newDatabase("a.mdb", "T");
    openOn(file);
    QSignalSpy closing(&connection, &Connection::aboutToClose);
    connection.close();
    connection.close();
    EXPECT_EQ(closing.count(), 1);
    EXPECT_FALSE(connection.isOpen());
    EXPECT_EQ(connection.databaseName(), file);

    connection.ensureOpen();
    EXPECT_TRUE(connection.isOpen());
    EXPECT_EQ(connection.tableNames(), QStringList{"T"});

    Connection never;
    EXPECT_THROW(never.ensureOpen(), AppError);
}

TEST_F(ConnectionTest, AnExclusiveSessionNeedsNothingBesideTheFile)
{
    const QString file = newDatabase("own.mdb", "T");
    {
        // Left in write-ahead mode, as a file shared on this computer is.
        Connection shared;
        shared.setConnectionString(ConnectionString::forJetFile(file, Password));
        shared.open();
        shared.execute("INSERT INTO T VALUES (1)");
    }
    // Appending mode=Share Exclusive to the text sets the exclusive flag, and toText carries it
    // into the connection. The sum 1 + 2 = 3 shows the exclusive open still sees the row the
    // shared connection wrote; after close no companion file of own.mdb is left.
    ConnectionString own = ConnectionString::parse(ConnectionString::forJetFile(file, Password) + ";mode=Share Exclusive");
    ASSERT_TRUE(own.exclusive);
    connection.setConnectionString(own.toText());
    connection.open();
    connection.execute("INSERT INTO T VALUES (2)");
    EXPECT_EQ(count("SELECT SUM(A) FROM T"), 3);
    // Back in the rollback journal: no log, no shared memory.
    EXPECT_TRUE(QDir(dir.path()).entryList({"own.mdb-wal", "own.mdb-shm"}, QDir::Files).isEmpty());
    connection.close();
    EXPECT_EQ(QDir(dir.path()).entryList({"own.mdb*"}, QDir::Files), QStringList{"own.mdb"});
}

// Only changed rows count: copying the one row adds 1, the update touches both rows, and CREATE
// and SELECT change none. The first insert's row id is 1.
TEST_F(ConnectionTest, ExecuteCountsOnlyTheRowsItChanged)
{
    openOn(newDatabase("a.mdb", "T"));
    EXPECT_EQ(connection.execute("INSERT INTO T VALUES (?)", {7}), 1);
    EXPECT_EQ(connection.lastInsertRowid(), 1);
    EXPECT_EQ(connection.execute("INSERT INTO T SELECT A + 1 FROM T"), 1);
    EXPECT_EQ(connection.execute("CREATE TABLE U (B INTEGER)"), 0);
    EXPECT_EQ(connection.execute("UPDATE T SET A = 0"), 2);
    EXPECT_EQ(connection.execute("SELECT * FROM T"), 0);
}

// The Transaction is destroyed uncommitted when the NOT NULL failure throws, which undoes the
// update and the insert of row 2; the error text carries the engine's reason.
TEST_F(ConnectionTest, FailedStatementInsideATransactionLeavesTheDataAsBefore)
{
    openOn(newDatabase("a.mdb"));
    connection.execute("CREATE TABLE T (K INTEGER PRIMARY KEY, V VARCHAR(10) NOT NULL)");
    connection.execute("INSERT INTO T VALUES (1, 'kept')");
    try {
        Transaction transaction(connection);
        connection.execute("UPDATE T SET V = 'changed'");
        connection.execute("INSERT INTO T VALUES (2, 'new')");
        connection.execute("INSERT INTO T VALUES (3, NULL)");
        transaction.commit();
        FAIL() << "the NOT NULL column took a null";
    } catch (const AppError& error) {
        EXPECT_TRUE(error.message().contains("NOT NULL")) << error.message().toStdString();
    }
    EXPECT_FALSE(connection.inTransaction());
    EXPECT_EQ(count("SELECT count(*) FROM T"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM T WHERE V = 'kept'"), 1);
}

// A Transaction destroyed without commit undoes only its own level: the first inner one removes 2,
// the second keeps 3, leaving 1,3.
TEST_F(ConnectionTest, NestedTransactionsUndoOnlyTheirOwnLevel)
{
    openOn(newDatabase("a.mdb", "T"));
    {
        Transaction outer(connection);
        connection.execute("INSERT INTO T VALUES (1)");
        {
            Transaction inner(connection);
            connection.execute("INSERT INTO T VALUES (2)");
            EXPECT_EQ(connection.transactionDepth(), 2);
        }
        {
            Transaction inner(connection);
            connection.execute("INSERT INTO T VALUES (3)");
            inner.commit();
        }
        outer.commit();
    }
    auto values = connection.prepare("SELECT group_concat(A) FROM (SELECT A FROM T ORDER BY A)");
    ASSERT_TRUE(values->step());
    EXPECT_EQ(values->text(0), "1,3");

    {
        // This outer level is never committed, so leaving the block undoes the delete and the
        // committed inner insert of 9 alike, and both earlier rows remain.
        Transaction outer(connection);
        connection.execute("DELETE FROM T");
        Transaction inner(connection);
        connection.execute("INSERT INTO T VALUES (9)");
        inner.commit();
    }
    EXPECT_EQ(count("SELECT count(*) FROM T"), 2);
    // With no transaction open, commit throws.
    EXPECT_THROW(connection.commit(), AppError);
}

TEST_F(ConnectionTest, ClosingDuringATransactionRollsItBack)
{
    const QString file = newDatabase("a.mdb", "T");
    openOn(file);
    {
        Transaction transaction(connection);
        connection.execute("INSERT INTO T VALUES (1)");
        // Closing rolls the open transaction back; after ensureOpen reopens the file, the
        // Transaction's destruction leaves nothing open and the insert is gone.
        connection.close();
        connection.ensureOpen();
    }
    EXPECT_FALSE(connection.inTransaction());
    EXPECT_EQ(count("SELECT count(*) FROM T"), 0);
}

// Names sort without regard to case, so nm_001 falls between DD_SET and NM_007; the engine's own
// tables, such as the one AUTOINCREMENT needs, are never listed, and views appear only on request.
TEST_F(ConnectionTest, TableNamesAreSortedWithoutTheEnginesOwnAndViewsOnRequest)
{
    openOn(newDatabase("a.mdb"));
    connection.execute("CREATE TABLE NM_007 (XH INTEGER PRIMARY KEY AUTOINCREMENT, GQMC VARCHAR(20))");
    connection.execute("CREATE TABLE DD_SET (A INTEGER)");
    connection.execute("CREATE TABLE nm_001 (A INTEGER)");
    connection.execute(
        "CREATE VIEW TX_SQL_HY AS SELECT GQMC AS 行业, count(*) AS 数量 FROM NM_007 GROUP BY GQMC");
    connection.execute("INSERT INTO NM_007 (GQMC) VALUES ('东区')");
    EXPECT_EQ(connection.tableNames(false), (QStringList{"DD_SET", "nm_001", "NM_007"}));
    EXPECT_EQ(connection.tableNames(true), (QStringList{"DD_SET", "nm_001", "NM_007", "TX_SQL_HY"}));
    EXPECT_TRUE(connection.isView("TX_SQL_HY"));
    // isView matches names in any case.
    EXPECT_TRUE(connection.isView("tx_sql_hy"));
    EXPECT_FALSE(connection.isView("NM_007"));
}

// Fields come back in declaration order. Only a length in parentheses gives a size, TEXT without
// one is Memo, and a column with no type is Unknown; both columns of the composite key are marked
// primary.
TEST_F(ConnectionTest, FieldDefinitionsGiveKindsAndSizesForTablesAndViews)
{
    openOn(newDatabase("a.mdb"));
    connection.execute("CREATE TABLE NM_001 (SSGQ VARCHAR(20) NOT NULL, TWBH CHAR(8), BZ TEXT, SM MEMO, "
                       "NL INTEGER, TWMJ FLOAT, YZJG MONEY, KSRQ DATE, DJSJ DATETIME, SFZY YESNO, ZP BLOB, "
                       "X, PRIMARY KEY (SSGQ, TWBH))");
    connection.execute("CREATE VIEW V AS SELECT SSGQ, YZJG * 2 AS DOUBLED FROM NM_001");
    const QList<FieldDefinition> fields = connection.fieldDefinitions("NM_001");
    const struct
    {
        const char* name;
        FieldKind kind;
        int size;
    } expected[] = {
        {"SSGQ", FieldKind::String, 20},  {"TWBH", FieldKind::String, 8}, {"BZ", FieldKind::Memo, 0},
        {"SM", FieldKind::Memo, 0},       {"NL", FieldKind::Integer, 0},  {"TWMJ", FieldKind::Float, 0},
        {"YZJG", FieldKind::Currency, 0}, {"KSRQ", FieldKind::Date, 0},   {"DJSJ", FieldKind::DateTime, 0},
        {"SFZY", FieldKind::Boolean, 0},  {"ZP", FieldKind::Blob, 0},     {"X", FieldKind::Unknown, 0},
    };
    ASSERT_EQ(fields.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(fields[i].name, expected[i].name);
        EXPECT_EQ(fields[i].kind, expected[i].kind);
        EXPECT_EQ(fields[i].size, expected[i].size);
    }
    EXPECT_TRUE(fields[0].notNull && fields[0].primaryKey && fields[1].primaryKey);
    EXPECT_FALSE(fields[2].primaryKey);

    // A view column that is a plain column reports that column's kind, while a computed one is
    // Unknown.
    const QList<FieldDefinition> view = connection.fieldDefinitions("V");
    ASSERT_EQ(view.size(), 2);
    EXPECT_EQ(view[0].kind, FieldKind::String);
    EXPECT_EQ(view[1].kind, FieldKind::Unknown);

    // A missing table, even with a quote in its name, throws AppError.
    EXPECT_THROW(connection.fieldDefinitions("O'Missing"), AppError);
}

// Declared types are read in any case and spacing; TEXT with a length is String but without one
// Memo, DECIMAL(10,2) takes its first number as the size, and empty or unrecognised types are
// Unknown.
TEST(FieldKind, DeclaredTypesMapToKinds)
{
    const struct
    {
        const char* declared;
        FieldKind kind;
        int size;
    } cases[] = {
        {"VARCHAR(50)", FieldKind::String, 50},
        {"varchar ( 8 )", FieldKind::String, 8},
        {"TEXT(30)", FieldKind::String, 30},
        {"TEXT", FieldKind::Memo, 0},
        {"LONGTEXT", FieldKind::Memo, 0},
        {"COUNTER", FieldKind::Integer, 0},
        {"LONG", FieldKind::Integer, 0},
        {"DECIMAL(10,2)", FieldKind::Float, 10},
        {"DOUBLE", FieldKind::Float, 0},
        {"CURRENCY", FieldKind::Currency, 0},
        {"TIMESTAMP", FieldKind::DateTime, 0},
        {"BIT", FieldKind::Boolean, 0},
        {"IMAGE", FieldKind::Blob, 0},
        {"UNSIGNED BIG INT", FieldKind::Integer, 0},
        {"NATIVE CHARACTER(70)", FieldKind::String, 70},
        {"", FieldKind::Unknown, 0},
        {"WHATEVER", FieldKind::Unknown, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.declared);
        EXPECT_EQ(fieldKindFromDeclaredType(c.declared), c.kind);
        EXPECT_EQ(fieldSizeFromDeclaredType(c.declared), c.size);
    }
    // Currency counts as numeric alongside Integer; Date and Boolean do not.
    EXPECT_TRUE(isNumericKind(FieldKind::Currency));
    EXPECT_TRUE(isNumericKind(FieldKind::Integer));
    EXPECT_FALSE(isNumericKind(FieldKind::Date));
    EXPECT_FALSE(isNumericKind(FieldKind::Boolean));
}

} // namespace
