/*
 * Tests RunScript against a fresh database per case: how a script splits on semicolons outside
 * quotes and comments, which statement leaves the global ScriptTarget cursor open, and macro
 * expansion per piece. It also covers the refusals and rollbacks that stop partial or key-changing
 * scripts. Each prepare opens a new file with A=(a1) and B=(b1,b2) and points ScriptTarget at the
 * fixture's cursor. TearDown resets that pointer and the macro table because both are global.
 */
#include "ScratchDatabases.h"

#include "app/Database.h"
#include "app/DatabaseFiles.h"
#include "app/MacroTable.h"
#include "app/ScriptRunner.h"
#include "platform/db/Connection.h"
#include "platform/db/QueryCursor.h"
#include "platform/error/AppError.h"

#include <gtest/gtest.h>

using namespace dorvex;

namespace {

class ScriptRunnerTest : public ::testing::Test
{
protected:
    void SetUp() override { prepare(); }

    // Opens the connection on a fresh database with A = (a1) and B = (b1, b2).
    void prepare()
    {
        // The counter gives every prepare a file of its own, so cases in one test never see each
        // other's rows or triggers.
        const QString name = QStringLiteral("script%1.mdb").arg(++databases);
        OpenJetDatabase(connection, files.create(name), SystemDatabasePassword);
        connection.execute(QStringLiteral("CREATE TABLE A (N VARCHAR(20))"));
        connection.execute(QStringLiteral("CREATE TABLE B (M VARCHAR(20))"));
        connection.execute(QStringLiteral("INSERT INTO A VALUES ('a1')"));
        connection.execute(QStringLiteral("INSERT INTO B VALUES ('b1'), ('b2')"));
        target.setConnection(&connection);
        // RunScript reaches the connection only through this global. Once the fixture is gone it
        // would point at a destroyed cursor, hence the reset in TearDown.
        ScriptTarget = &target;
    }

    void TearDown() override
    {
        ScriptTarget = nullptr;
        MacroTable.clear();
    }

    // The values of A's only column, in insertion order, joined by "|".
    QString rowsOfA()
    {
        db::QueryCursor query;
        query.setConnection(&connection);
        // Ordering by rowid gives insertion order, which expected strings such as "a1|x;y|it's;z"
        // rely on.
        query.setSql(QStringLiteral("SELECT N FROM A ORDER BY rowid"));
        query.open();
        QStringList values;
        for (; !query.eof(); query.next())
            values << query.field(0)->asString();
        return values.join(u'|');
    }

    // The values of the target's first column, or "inactive".
    QString targetRows()
    {
        // When the script's last statement is not a SELECT, the target is left closed and reported
        // as "inactive".
        if (!target.isActive())
            return QStringLiteral("inactive");
        QStringList values;
        for (target.first(); !target.eof(); target.next())
            values << target.field(0)->asString();
        return values.join(u'|');
    }

    // Returns the AppError message, or empty when the script ran through; callers treat empty as
    // success.
    QString failureOf(const QString& script)
    {
        try {
            RunScript(script);
        } catch (const AppError& error) {
            return error.message();
        }
        return {};
    }

    ScratchDatabases files;
    int databases = 0;
    db::Connection connection;
    db::QueryCursor target;
};

// One success case: a trace name, the script, then A's rows and the target's rows afterwards, in
// the forms rowsOfA and targetRows produce.
struct ScriptCase
{
    const char* name;
    const char* script;
    const char* rowsOfA;
    const char* target;
};

} // namespace

TEST_F(ScriptRunnerTest, RunsEveryStatementAndLeavesTheTargetOnTheLastSelect)
{
    const ScriptCase cases[] = {
        {"delete then select", "DELETE FROM A; SELECT * FROM B", "", "b1|b2"},
        {"select not last", "SELECT * FROM B; DELETE FROM A;", "", "inactive"},
        {"lower-case select after a line break", "\n  select\n* from B ;  \n", "a1", "b1|b2"},
        {"semicolon inside quotes", "INSERT INTO A VALUES ('x;y'); INSERT INTO A VALUES ('it''s;z')",
         "a1|x;y|it's;z", "inactive"},
        {"semicolon inside double quotes", "INSERT INTO A VALUES (\"x;y\")", "a1|x;y", "inactive"},
        // The first word counts after comments.
        {"select after a block comment", "/* it's */ SELECT * FROM B", "a1", "b1|b2"},
        {"select after a line comment", "-- x\nSELECT * FROM B", "a1", "b1|b2"},
        {"select after comments and blanks", "\n/* a */ -- b\n\t/**/select * FROM B", "a1", "b1|b2"},
        // A quote inside a comment quotes nothing.
        {"quote in a line comment", "-- Tom's rows\nDELETE FROM A; SELECT * FROM B", "", "b1|b2"},
        {"quote in a block comment", "/* it's */ DELETE FROM A; SELECT * FROM B", "", "b1|b2"},
        {"closing comment", "DELETE FROM A; -- done", "", "inactive"},
        {"block up to its first END;",
         "/*$PL/SQL*/ CREATE TRIGGER T1 AFTER INSERT ON B BEGIN INSERT INTO A VALUES (NEW.M); "
         "INSERT INTO A VALUES ('t'); END; INSERT INTO B VALUES ('b3'); SELECT M FROM B WHERE M='b3'",
         "a1|b3|t", "b3"},
        {"block end inside quotes",
         "/*$PL/SQL*/ CREATE TRIGGER T1 AFTER INSERT ON B BEGIN INSERT INTO A VALUES ('END;'); END; "
         "INSERT INTO B VALUES ('b3')",
         "a1|END;", "inactive"},
        {"whitespace only", " \t\r\n ", "a1", "inactive"},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp already prepared once; each case reopens a fresh file so earlier deletes and
        // triggers do not carry over.
        prepare();
        RunScript(QString::fromUtf8(c.script));
        EXPECT_EQ(rowsOfA(), QString::fromUtf8(c.rowsOfA));
        EXPECT_EQ(targetRows(), QString::fromUtf8(c.target));
    }
}

TEST_F(ScriptRunnerTest, StopsAtTheFirstRefusedStatementKeepingTheOnesBefore)
{
    struct FailureCase
    {
        const char* name;
        const char* script;
        const char* message;
    };
    const FailureCase cases[] = {
        {"unknown table",
         "INSERT INTO A VALUES ('1'); INSERT INTO Missing VALUES (1); INSERT INTO A VALUES ('3')",
         "no such table: Missing"},
        {"empty statement", "INSERT INTO A VALUES ('1');; INSERT INTO A VALUES ('3')", ""},
        // The open quote holds the rest, so nothing after it runs.
        {"unterminated quote",
         "INSERT INTO A VALUES ('1'); INSERT INTO A VALUES ('2); INSERT INTO A VALUES (3)",
         "unrecognized token"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        prepare();
        const QString message = failureOf(QString::fromUtf8(c.script));
        EXPECT_FALSE(message.isEmpty());
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.message))) << message.toStdString();
        // Every case expects "a1|1": the statement before the refused one stays applied and
        // nothing after it runs, so '3' never appears. A ";;" empty piece also counts as refused.
        EXPECT_EQ(rowsOfA(), QStringLiteral("a1|1"));
    }
}

TEST_F(ScriptRunnerTest, ExpandsMacrosInEveryStatementAfterSplitting)
{
    MacroTable.setValue(QStringLiteral("表"), QStringLiteral("A"));
    MacroTable.setValue(QStringLiteral("值"), QStringLiteral("p;q"));

    // Because expansion follows splitting, the ";" inside 值's value "p;q" stays within one
    // statement instead of cutting it in two.
    RunScript(QStringLiteral("INSERT INTO ~表~ VALUES ('~值~'); SELECT N FROM ~表~ WHERE N='~值~'"));

    EXPECT_EQ(rowsOfA(), QStringLiteral("a1|p;q"));
    EXPECT_EQ(targetRows(), QStringLiteral("p;q"));
}

TEST_F(ScriptRunnerTest, RefusesToRunWithoutATarget)
{
    ScriptTarget = nullptr;
    // With no target, even a plain DELETE is refused and A keeps a1.
    EXPECT_FALSE(failureOf(QStringLiteral("DELETE FROM A")).isEmpty());
    EXPECT_EQ(rowsOfA(), QStringLiteral("a1"));
}

TEST_F(ScriptRunnerTest, TextThatWouldSilentlyLoseAWhereIsRefusedOrKeptWhole)
{
    // A NUL hides what follows it from the engine: refused before anything runs.
    const QString nul = QStringLiteral("INSERT INTO A VALUES ('x');\nDELETE FROM A ") + QChar(u'\0') +
                        QStringLiteral("WHERE N='none'");
    const QString message = failureOf(nul);
    EXPECT_TRUE(message.contains(QStringLiteral("NUL"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("第 2 行"))) << message.toStdString();
    EXPECT_EQ(rowsOfA(), QStringLiteral("a1"));
    EXPECT_THROW(connection.execute(QStringLiteral("DELETE FROM A ") + QChar(u'\0') + QStringLiteral("WHERE N='x'")),
                 AppError);
    EXPECT_EQ(rowsOfA(), QStringLiteral("a1"));

    // A "~" in a comment or a value opens no macro, so nothing after it is swallowed.
    RunScript(QStringLiteral("DELETE FROM A -- about ~ 5\nWHERE N='none';"
                             "INSERT INTO A VALUES ('a~b c'); INSERT INTO A VALUES ('~x y~')"));
    // The "~" in the line comment opens no macro, so the WHERE on the next line survives and no
    // row is deleted.
    EXPECT_EQ(rowsOfA(), QStringLiteral("a1|a~b c|~x y~"));
}

TEST_F(ScriptRunnerTest, ATransactionTheScriptOpensIsRolledBackWhenItFailsOrStaysOpen)
{
    const QString failed =
        failureOf(QStringLiteral("INSERT INTO A VALUES ('before'); BEGIN; INSERT INTO A VALUES ('inside');"
                                 "INSERT INTO Missing VALUES (1); COMMIT"));
    // 'before' ran ahead of BEGIN and stays; 'inside' is undone with the transaction the script
    // opened.
    EXPECT_TRUE(failed.contains(QStringLiteral("no such table: Missing"))) << failed.toStdString();
    EXPECT_TRUE(failed.contains(QStringLiteral("回滚"))) << failed.toStdString();
    EXPECT_FALSE(connection.engineInTransaction());
    EXPECT_EQ(rowsOfA(), QStringLiteral("a1|before"));

    const QString unfinished = failureOf(QStringLiteral("BEGIN; INSERT INTO A VALUES ('open')"));
    // A script that leaves its own BEGIN open fails with a message naming COMMIT, and its insert
    // is rolled back.
    EXPECT_TRUE(unfinished.contains(QStringLiteral("COMMIT"))) << unfinished.toStdString();
    EXPECT_FALSE(connection.engineInTransaction());
    EXPECT_EQ(rowsOfA(), QStringLiteral("a1|before"));

    RunScript(QStringLiteral("BEGIN; INSERT INTO A VALUES ('committed'); COMMIT"));
    EXPECT_EQ(rowsOfA(), QStringLiteral("a1|before|committed"));
}

TEST_F(ScriptRunnerTest, AnAtomicScriptIsAllOrNothingAndMayNotControlTransactions)
{
    const QString failed = [&] {
        try {
            // Atomic wraps the whole script, so the insert and delete that ran before the failure
            // are undone and A stays a1.
            RunScript(QStringLiteral("INSERT INTO A VALUES ('1'); DELETE FROM B; INSERT INTO Missing VALUES (1)"),
                      ScriptTransaction::Atomic);
        } catch (const AppError& error) {
            return error.message();
        }
        return QString();
    }();
    EXPECT_TRUE(failed.contains(QStringLiteral("no such table: Missing"))) << failed.toStdString();
    EXPECT_EQ(rowsOfA(), QStringLiteral("a1"));
    EXPECT_FALSE(connection.engineInTransaction());

    // Under Atomic a script may not issue COMMIT itself. It is refused, and the insert before it
    // leaves no trace.
    EXPECT_THROW(RunScript(QStringLiteral("INSERT INTO A VALUES ('1');\n commit;"), ScriptTransaction::Atomic),
                 AppError);
    EXPECT_EQ(rowsOfA(), QStringLiteral("a1"));

    RunScript(QStringLiteral("INSERT INTO A VALUES ('1'); INSERT INTO A VALUES ('2'); SELECT N FROM A"),
              ScriptTransaction::Atomic);
    EXPECT_EQ(rowsOfA(), QStringLiteral("a1|1|2"));
    // The target still holds the SELECT's rows after the wrapping transaction commits.
    EXPECT_EQ(targetRows(), QStringLiteral("a1|1|2"));
    EXPECT_FALSE(connection.engineInTransaction());
}

TEST_F(ScriptRunnerTest, StatementsThatWouldReKeyTheDatabaseAreRefusedBeforeAnythingRuns)
{
    const QString path = connection.databaseName();
    const char* const keying[] = {
        "PRAGMA key='other'",
        "pragma   REKEY = 'other'",
        "PRAGMA main.rekey='other'",
        "PRAGMA \"main\" . [hexrekey] = \"x'00'\"",
        "/* it's */ PRAGMA rekey('other')",
        "EXPLAIN PRAGMA rekey='other'",
        "PRAGMA cipher_migrate",
        "ATTACH DATABASE 'other.mdb' AS o KEY 'other'",
        "attach 'other.mdb' as o key ''",
    };
    for (const char* statement : keying) {
        SCOPED_TRACE(statement);
        const QString message =
            failureOf(QStringLiteral("INSERT INTO A VALUES ('x');\n") + QString::fromUtf8(statement));
        EXPECT_TRUE(message.contains(QStringLiteral("第 2 行"))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("数据库密码"))) << message.toStdString();
        EXPECT_EQ(rowsOfA(), QStringLiteral("a1"));
    }
    // Keys named inside values, and pragmas that only read, still run.
    RunScript(QStringLiteral("INSERT INTO A VALUES ('PRAGMA rekey'); PRAGMA foreign_key_list(A); "
                             "PRAGMA cipher_version"));
    EXPECT_EQ(rowsOfA(), QStringLiteral("a1|PRAGMA rekey"));
    // The file still opens with the system's key.
    connection.close();
    OpenJetDatabase(connection, path, SystemDatabasePassword);
    // Reopening with the system password and reading the same rows shows the key never changed.
    EXPECT_EQ(rowsOfA(), QStringLiteral("a1|PRAGMA rekey"));
}
