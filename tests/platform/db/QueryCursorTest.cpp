/*
 * Checks how a query cursor decides whether its SQL result can be edited. A single-table SELECT
 * writes back through its columns, aliases included. Grouping, DISTINCT, joins, unions, computed
 * columns, views and subqueries leave the result read-only, with the reason in the error. It also
 * checks that commands run only through execSql, and that setSortFields reorders the fetched rows
 * in memory while keeping the current row.
 */
#include "StallTableFixture.h"

#include "platform/db/QueryCursor.h"
#include "platform/error/AppError.h"

using namespace dorvex;
using namespace dorvex::db;

namespace {

class QueryCursorTest : public StallTableFixture
{
protected:
    void SetUp() override
    {
        StallTableFixture::SetUp();
        connection.execute("CREATE TABLE Area (SSGQ VARCHAR(4), GQMC VARCHAR(20))");
        connection.execute("INSERT INTO Area VALUES ('01', '东区'), ('02', '西区')");
        connection.execute("CREATE VIEW StallView AS SELECT * FROM Stall");
        query.setConnection(&connection);
    }

    // Closes first so each call reopens with the new statement instead of keeping the previous
    // result.
    void open(const QString& sql)
    {
        query.close();
        query.setSql(sql);
        query.open();
    }

    QueryCursor query;
};

TEST_F(QueryCursorTest, AOneTableQueryIsEditableEvenWithAliasWhereAndOrder)
{
    open("SELECT s.TWBH, s.YZXM AS Owner FROM Stall AS s WHERE s.SSGQ = '01' ORDER BY s.TWBH DESC");
    ASSERT_FALSE(query.isReadOnly()) << query.readOnlyReason().toStdString();
    // fieldNames reports the alias, not the base column, yet writes to Owner still reach YZXM.
    EXPECT_EQ(query.fieldNames(), QStringList({"TWBH", "Owner"}));
    EXPECT_EQ(column(query, "TWBH"), QStringList({"A2", "A1"}));

    query.first();
    // A value with an apostrophe checks that the write-back quotes or binds it correctly.
    query.fieldByName("Owner")->setValue("O'Neil");
    query.post();
    EXPECT_EQ(scalar("SELECT YZXM FROM Stall WHERE TWBH='A2'").toString(), "O'Neil");

    query.append();
    query.fieldByName("TWBH")->setValue("Q1");
    query.post();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Stall WHERE TWBH='Q1'").toInt(), 1);
    // The appended row is still current after post, so this deletes it from the table too.
    query.deleteRecord();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Stall WHERE TWBH='Q1'").toInt(), 0);
}

TEST_F(QueryCursorTest, ResultsThatNoRowStandsBehindAreReadOnlyAndSayWhy)
{
    const QList<std::pair<QString, QString>> cases = {
        {"SELECT SSGQ, COUNT(*) AS N FROM Stall GROUP BY SSGQ", "GROUP BY"},
        {"SELECT DISTINCT SSGQ FROM Stall", "DISTINCT"},
        {"SELECT Stall.TWBH, Area.GQMC FROM Stall, Area WHERE Stall.SSGQ = Area.SSGQ", "多个表"},
        {"SELECT s.TWBH, a.GQMC FROM Stall s INNER JOIN Area a ON s.SSGQ = a.SSGQ", "多个表"},
        {"SELECT TWBH FROM Stall UNION SELECT SSGQ FROM Area", "合并"},
        {"SELECT TWBH, MJ * 2 AS Double FROM Stall", "Double"},
        {"SELECT * FROM StallView", "视图"},
        {"SELECT * FROM (SELECT * FROM Stall)", "子查询"},
    };
    // Each message must hold the shared read-only phrase and the case's own cue: the keyword, the
    // computed column's alias, or the marker for several tables, a union, a view or a subquery.
    for (const auto& [sql, reason] : cases) {
        open(sql);
        EXPECT_TRUE(query.isReadOnly()) << sql.toStdString();
        EXPECT_GT(query.recordCount(), 0) << sql.toStdString();
        try {
            // Editing a read-only result throws on setValue itself, before any post, and the
            // cursor stays in Browse.
            query.fieldByName(query.fieldNames().first())->setValue("x");
            ADD_FAILURE() << "edited " << sql.toStdString();
        } catch (const AppError& error) {
            EXPECT_TRUE(error.message().contains("是只读的，不能修改")) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(reason)) << error.message().toStdString();
        }
        EXPECT_EQ(query.state(), DataSet::State::Browse);
    }
    open("SELECT SSGQ, COUNT(*) AS N FROM Stall GROUP BY SSGQ");
    // COUNT's column is typed Integer; area 01, the first group, counts two stalls.
    EXPECT_EQ(query.fieldByName("N")->kind(), FieldKind::Integer) << "COUNT gives an integer";
    EXPECT_EQ(query.fieldByName("N")->asInteger(), 2);
}

TEST_F(QueryCursorTest, ExecSqlRunsACommandAndOpenRefusesOne)
{
    query.setSql("UPDATE Stall SET SSGQ = '09' WHERE SSGQ = '01'");
    // execSql returns the number of rows changed, here both stalls of area 01.
    EXPECT_EQ(query.execSql(), 2);

    query.setSql("DELETE FROM Stall");
    // open refuses a statement that is not a query without running it, leaving the cursor closed
    // and all five rows in place.
    EXPECT_THROW(query.open(), AppError);
    EXPECT_FALSE(query.isActive());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Stall").toInt(), 5) << "open must not run a command";
}

TEST_F(QueryCursorTest, SortsOnTwoFieldsInMemory)
{
    connection.execute("INSERT INTO Area VALUES ('03', '北区')");
    // This is set before open, so the in-memory sort replaces the statement's ORDER BY: 03 first,
    // then 02's B1 and B2 by XH, then 01's A2 (XH 1) and A1 (XH 3).
    query.setSortFields("SSGQ DESC;XH");
    open("SELECT s.TWBH, s.SSGQ, s.XH, a.GQMC FROM Stall s LEFT JOIN Area a ON s.SSGQ = a.SSGQ "
         "ORDER BY s.TWBH");
    EXPECT_EQ(column(query, "TWBH"), QStringList({"C1", "B1", "B2", "A2", "A1"}));

    ASSERT_TRUE(query.locate("TWBH", {"B2"}));
    // Resorting an open cursor by GQMC then XH descending gives areas 01, 03, 02 in byte order,
    // and within 01 puts A1 (XH 3) before A2 (XH 1).
    query.setSortFields("GQMC;XH DESC");
    EXPECT_EQ(query.fieldByName("TWBH")->asString(), "B2") << "the current row stays current";
    // Byte order of the UTF-8 names: 东 (E4 B8 9C) < 北 (E5 8C 97) < 西 (E8 A5 BF).
    EXPECT_EQ(column(query, "TWBH"), QStringList({"A1", "A2", "C1", "B2", "B1"}));

    // An empty sort list falls back to the row order the SQL returned.
    query.setSortFields("");
    EXPECT_EQ(column(query, "TWBH"), QStringList({"A1", "A2", "B1", "B2", "C1"})) << "the statement's order";
}

} // namespace
