// Jet SQL turned into the engine's dialect (text in, text out), and the same run on a real file.
#include "platform/db/JetDialect.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DatabaseFile.h"
#include "platform/db/NestingLimit.h"
#include "platform/error/AppError.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dorvex;
using namespace dorvex::db;

namespace {

// Each case gives the exact expected text, spacing included. Date literals become quoted ISO text
// with 24-hour time, so 2:05 PM becomes 14:05:00. True and False become 1 and 0, except after a
// dot, where they are names. TOP n moves to a LIMIT at the end of its own SELECT, inside a
// subquery's parentheses and before a trailing comment. & becomes a parenthesized chain of
// COALESCE(...,'')|| whose operands keep their spaces. An & with no left operand and an
// unterminated quote are left as written.
TEST(JetDialect, TranslatesJetConstructsAndLeavesQuotedTextAlone)
{
    const struct
    {
        const char* jet;
        const char* engine;
    } cases[] = {
        // Date literals, in each order Jet writes them, with and without a time.
        {"SELECT * FROM NM_001 WHERE JSRQ<=#2005/03/08# ORDER BY SSGQ,TWBH",
         "SELECT * FROM NM_001 WHERE JSRQ<='2005-03-08' ORDER BY SSGQ,TWBH"},
        {"WHERE KPRQ>=#2005-3-1# and KPRQ<=#3/8/2005#", "WHERE KPRQ>='2005-03-01' and KPRQ<='2005-03-08'"},
        {"WHERE T=#2005/03/08 14:05:09#", "WHERE T='2005-03-08 14:05:09'"},
        {"WHERE T=#3/8/2005 2:05 PM#", "WHERE T='2005-03-08 14:05:00'"},
        {"WHERE T=#2005.12.31#", "WHERE T='2005-12-31'"},
        // Quoted strings, quoted and bracketed names and comments pass untouched.
        {"SELECT '#2005/03/08#', 'it''s & #1#' FROM T", "SELECT '#2005/03/08#', 'it''s & #1#' FROM T"},
        {"SELECT [No #1], \"a & b\" FROM [True Table] -- #2005/1/1# & True\n",
         "SELECT [No #1], \"a & b\" FROM [True Table] -- #2005/1/1# & True\n"},
        {"SELECT 1 /* TOP 5 & #x# */", "SELECT 1 /* TOP 5 & #x# */"},
        {"SELECT A -- Tom's #2005/1/1#\nFROM T WHERE D=#2005/1/2#",
         "SELECT A -- Tom's #2005/1/1#\nFROM T WHERE D='2005-01-02'"},
        // True/False, DISTINCTROW.
        {"UPDATE T SET SFZY=True WHERE B=false", "UPDATE T SET SFZY=1 WHERE B=0"},
        {"SELECT T.True FROM T", "SELECT T.True FROM T"},
        {"SELECT DISTINCTROW A FROM T", "SELECT A FROM T"},
        // TOP n to LIMIT, also in a subquery and before a trailing comment.
        {"SELECT TOP 5 * FROM T ORDER BY A", "SELECT * FROM T ORDER BY A LIMIT 5"},
        {"SELECT DISTINCT TOP 2 A FROM T;", "SELECT DISTINCT A FROM T LIMIT 2;"},
        {"SELECT A FROM T WHERE B IN (SELECT TOP 1 B FROM U ORDER BY C) ORDER BY A",
         "SELECT A FROM T WHERE B IN (SELECT B FROM U ORDER BY C LIMIT 1) ORDER BY A"},
        {"SELECT TOP 3 A FROM T -- first three", "SELECT A FROM T LIMIT 3 -- first three"},
        {"SELECT A AS TOP FROM T", "SELECT A AS TOP FROM T"},
        // & joins text, a Null counting as empty; lower-precedence operators end the operands.
        {"SELECT SSGQ & '$' & TWBH AS K FROM T",
         "SELECT (COALESCE(SSGQ ,'')||COALESCE( '$' ,'')||COALESCE( TWBH,'')) AS K FROM T"},
        {"WHERE A & B = 'xy' AND C=1", "WHERE (COALESCE(A ,'')||COALESCE( B,'')) = 'xy' AND C=1"},
        {"SELECT Mid(A & B, 2) & C",
         "SELECT (COALESCE(Mid((COALESCE(A ,'')||COALESCE( B,'')), 2) ,'')||COALESCE( C,''))"},
        {"SELECT 1+2 & 3", "SELECT (COALESCE(1+2 ,'')||COALESCE( 3,''))"},
        {"SELECT & A", "SELECT & A"},
        // Function names the engine reads as keywords.
        {"SELECT Left(A, 2), RIGHT (A,1), IsNull(B) FROM T LEFT JOIN U ON T.K=U.K WHERE C ISNULL",
         "SELECT \"Left\"(A, 2), \"RIGHT\" (A,1), \"IsNull\"(B) FROM T LEFT JOIN U ON T.K=U.K WHERE C "
         "ISNULL"},
        // Plain SQL of the engine's own passes as it is.
        {"CREATE TABLE \"NM_001\" (SSGQ VARCHAR(20), 数据集标识 TEXT, X INTEGER DEFAULT 0)",
         "CREATE TABLE \"NM_001\" (SSGQ VARCHAR(20), 数据集标识 TEXT, X INTEGER DEFAULT 0)"},
        {"SELECT * FROM T WHERE A = ? AND B || C = :name", "SELECT * FROM T WHERE A = ? AND B || C = :name"},
        {"SELECT 'unterminated", "SELECT 'unterminated"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.jet);
        EXPECT_EQ(toEngineSql(QString::fromUtf8(c.jet)), QString::fromUtf8(c.engine));
    }
}

TEST(JetDialect, RefusesWhatItCannotTranslateFaithfully)
{
    // Dates that do not exist (February 30, month 13 in month-first order, hour 25), text that is
    // no date, and TOP n PERCENT all throw instead of giving guessed text.
    for (const char* sql : {"WHERE D=#2005/02/30#", "WHERE D=#13/1/2005#", "WHERE D=#yesterday#",
                            "WHERE D=#2005/03/08 25:00#", "SELECT TOP 10 PERCENT * FROM T"}) {
        SCOPED_TRACE(sql);
        EXPECT_THROW(toEngineSql(sql), AppError);
    }
}

TEST(JetDialect, NestingPastTheLimitIsRefusedWithAMessageAndTheLimitItselfTranslates)
{
    // Builds SELECT with depth opening parentheses before inner and as many closing ones after.
    const auto nested = [](int depth, const QString& inner) {
        return QStringLiteral("SELECT ") + QString(depth, u'(') + inner + QString(depth, u')');
    };
    try {
        // Ten thousand levels are refused with a nesting message. At exactly DeepestNesting the &
        // inside is still translated and every parenthesis is kept.
        toEngineSql(nested(10000, QStringLiteral("1")));
        ADD_FAILURE() << "ten thousand levels were taken";
    } catch (const AppError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("嵌套"))) << error.message().toStdString();
    }
    EXPECT_EQ(toEngineSql(nested(DeepestNesting, QStringLiteral("A & B"))),
              nested(DeepestNesting, QStringLiteral("(COALESCE(A ,'')||COALESCE( B,''))")));
}

TEST(JetDialect, TranslatedStatementsRunOnTheEngine)
{
    QTemporaryDir dir;
    createDatabaseFile(dir.filePath("a.mdb"), "pelorintavk");
    Connection connection;
    connection.setConnectionString(ConnectionString::forJetFile(dir.filePath("a.mdb"), "pelorintavk"));
    connection.open();
    // YESNO and DATE are accepted as column types, and the inserts use # dates and True/False in
    // several orders.
    connection.execute("CREATE TABLE NM_001 (SSGQ VARCHAR(20), TWBH VARCHAR(10), JSRQ DATE, SFZY YESNO)");
    connection.execute("INSERT INTO NM_001 VALUES ('东区', 'A1', #2005/03/01#, True)");
    connection.execute("INSERT INTO NM_001 VALUES ('东区', 'A2', #3/9/2005#, False)");
    connection.execute("INSERT INTO NM_001 VALUES ('O''Brien', NULL, #2005-3-8#, True)");
    connection.execute("INSERT INTO NM_001 VALUES ('东区', 'B3', #2005/01/01 10:00#, True)");

    // Three rows pass the WHERE: A1 (03-01), O'Brien (03-08) and B3 (01-01 10:00). A2 is dropped
    // for its date and for False. Ordered by SSGQ, 'O'Brien' sorts before the CJK text, then A1
    // and B3. TOP 2 keeps the first two, and O'Brien's NULL TWBH joins as empty text.
    auto statement = connection.prepare("SELECT TOP 2 SSGQ & '$' & TWBH FROM NM_001 "
                                        "WHERE JSRQ<=#2005/03/08# AND SFZY=True ORDER BY SSGQ, TWBH");
    QStringList keys;
    while (statement->step())
        keys << statement->text(0);
    EXPECT_EQ(keys, (QStringList{"O'Brien$", "东区$A1"}));
}

} // namespace
