/*
 * Checks that refresh re-reads a data set after outside writes while keeping the current row and
 * its bookmarks on the same rows. Rows are matched by rowid for a table and by the key fields for
 * views and queries. It also checks that key fields are validated against the result on open,
 * matched regardless of case, and cannot change while the cursor is open.
 */
#include "StallTableFixture.h"

#include "platform/db/QueryCursor.h"
#include "platform/db/TableCursor.h"
#include "platform/error/AppError.h"

using namespace dorvex;
using namespace dorvex::db;

namespace {

class RefreshTest : public StallTableFixture
{
protected:
    void SetUp() override
    {
        StallTableFixture::SetUp();
        connection.execute("CREATE TABLE Area (SSGQ VARCHAR(4), GQMC VARCHAR(20))");
        connection.execute("INSERT INTO Area VALUES ('01', '东区'), ('02', '西区'), ('03', '北区')");
        connection.execute("CREATE VIEW StallArea AS SELECT s.TWBH, s.SSGQ, a.GQMC, s.XH "
                           "FROM Stall s JOIN Area a ON s.SSGQ = a.SSGQ");
    }

    // Returns a table cursor set up but not opened; the caller owns it and may set key fields
    // before open.
    std::unique_ptr<DataSet> table(const QString& name)
    {
        auto cursor = std::make_unique<TableCursor>();
        cursor->setConnection(&connection);
        cursor->setTableName(name);
        return cursor;
    }

    // The same for a query cursor over the given SQL.
    std::unique_ptr<DataSet> query(const QString& sql)
    {
        auto cursor = std::make_unique<QueryCursor>();
        cursor->setConnection(&connection);
        cursor->setSql(sql);
        return cursor;
    }
};

TEST_F(RefreshTest, AnOutsideDeleteLeavesTheCurrentRowAndBookmarksInPlace)
{
    struct Case
    {
        const char* what;
        std::unique_ptr<DataSet> cursor;
        const char* keys;
    };
    Case cases[] = {
        {"table, by rowid", table("Stall"), ""},
        {"view, by key", table("StallArea"), "TWBH"},
        {"join sorted by XH, by two keys",
         query("SELECT s.TWBH, s.SSGQ, a.GQMC FROM Stall s, Area a WHERE s.SSGQ = a.SSGQ ORDER BY s.XH"),
         "SSGQ;TWBH"},
        {"grouped query, by key", query("SELECT SSGQ, COUNT(*) AS N FROM Stall GROUP BY SSGQ"), "SSGQ"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataSet& cursor = *c.cursor;
        // An empty key list leaves the table case matching on its rowid.
        cursor.setKeyFields(c.keys);
        cursor.open();
        // This is TWBH in every case but the grouped one, whose first field is SSGQ; the ternaries
        // below pick values to match.
        const QString key = cursor.fieldNames().first();
        ASSERT_TRUE(cursor.locate(key, {key == "SSGQ" ? "03" : "C1"}));
        const int before = cursor.recordCount();
        const Bookmark mark = cursor.bookmark();
        ASSERT_TRUE(cursor.locate(key, {key == "SSGQ" ? "02" : "B1"}));

        // Deletes area 01 behind the cursor; neither the current row nor the bookmarked one is
        // among the rows removed.
        connection.execute("DELETE FROM Stall WHERE SSGQ = '01'");
        cursor.refresh();

        EXPECT_EQ(cursor.fieldByName(key)->asString(), key == "SSGQ" ? "02" : "B1");
        EXPECT_LT(cursor.recordCount(), before);
        ASSERT_TRUE(cursor.bookmarkValid(mark));
        cursor.gotoBookmark(mark);
        EXPECT_EQ(cursor.fieldByName(key)->asString(), key == "SSGQ" ? "03" : "C1");

        // The current row itself deleted: the cursor stays where it stood.
        const int position = cursor.recNo();
        connection.execute("DELETE FROM Stall WHERE SSGQ = '03'");
        cursor.refresh();
        // With the current row gone, recNo keeps its position, clamped to the new count if it was
        // last; the bookmarked row is the one deleted, so the bookmark becomes invalid.
        EXPECT_EQ(cursor.recNo(), std::min(position, cursor.recordCount()));
        EXPECT_FALSE(cursor.bookmarkValid(mark));

        // Restores A1, A2 and C1 with their areas and XH so the next case again starts from five
        // rows.
        connection.execute("INSERT INTO Stall (TWBH, SSGQ, XH) VALUES ('A1', '01', 3), ('A2', '01', 1), "
                           "('C1', '03', 4)");
    }
}

TEST_F(RefreshTest, KeyFieldsMustNameFieldsOfTheResult)
{
    auto cursor = query("SELECT TWBH, SSGQ FROM StallArea");
    // Nope is not a field of the result, so open must fail with a message naming it and leave the
    // cursor closed.
    cursor->setKeyFields("TWBH;Nope");
    try {
        cursor->open();
        FAIL() << "opened with an unknown key field";
    } catch (const AppError& error) {
        EXPECT_TRUE(error.message().contains("Nope")) << error.message().toStdString();
    }
    EXPECT_FALSE(cursor->isActive());

    // Lower-case twbh still matches TWBH.
    cursor->setKeyFields("twbh");
    cursor->open();
    // Changing key fields on an open cursor throws and keeps the old setting.
    EXPECT_THROW(cursor->setKeyFields("GQMC"), AppError);
    EXPECT_EQ(cursor->keyFields(), "twbh");
}

} // namespace
