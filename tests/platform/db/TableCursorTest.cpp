/*
 * Exercises TableCursor over the fixture's five-row Stall table: sorting on several fields while
 * keeping the current record, locating by one or more fields with case and partial-key options,
 * locating inside a filtered view, and renaming the table only while closed. SetUp first runs the
 * fixture's SetUp so the table exists, then binds the cursor to the open connection and names the
 * table. Each test opens the cursor itself.
 */
#include "StallTableFixture.h"

#include "platform/db/TableCursor.h"
#include "platform/error/AppError.h"

using namespace dorvex;
using namespace dorvex::db;

namespace {

class TableCursorTest : public StallTableFixture
{
protected:
    void SetUp() override
    {
        StallTableFixture::SetUp();
        stalls.setConnection(&connection);
        stalls.setTableName("Stall");
    }

    TableCursor stalls;
};

TEST_F(TableCursorTest, SortsOnTwoFieldsAndKeepsTheCurrentRowWhenTheOrderChanges)
{
    // Fields are separated by semicolons. XH breaks ties inside SSGQ, so A2 (XH 1) comes before A1
    // (XH 3), and B1 (XH 2) before B2 (XH 5).
    stalls.setSortFields("SSGQ;XH");
    stalls.open();
    EXPECT_EQ(column(stalls, "TWBH"), QStringList({"A2", "A1", "B1", "B2", "C1"}));

    ASSERT_TRUE(stalls.locate("TWBH", {"B1"}));
    // Changing the order of an open cursor re-sorts the rows but stays on the record it was on.
    stalls.setSortFields("MJ");
    EXPECT_EQ(stalls.fieldByName("TWBH")->asString(), "B1");
    EXPECT_EQ(column(stalls, "TWBH"), QStringList({"B2", "A2", "A1", "C1", "B1"})) << "NULL sorts first";

    stalls.setSortFields("SSGQ DESC;TWBH");
    EXPECT_EQ(column(stalls, "TWBH"), QStringList({"C1", "B1", "B2", "A1", "A2"}));
    // With no sort fields, the rows come back as A1 to C1, the order in which the fixture inserted
    // them.
    stalls.setSortFields("");
    EXPECT_EQ(column(stalls, "TWBH"), QStringList({"A1", "A2", "B1", "B2", "C1"}));

    // One unknown field makes the whole change fail: the previous empty sort stays, and all five
    // rows remain.
    EXPECT_THROW(stalls.setSortFields("SSGQ;NOPE"), AppError);
    EXPECT_EQ(stalls.sortFields(), "");
    EXPECT_EQ(stalls.recordCount(), 5);
}

TEST_F(TableCursorTest, LocatesOnTwoFieldsWithAndWithoutOptions)
{
    stalls.open();
    stalls.last();
    struct Case
    {
        const char* fields;
        QVariantList values;
        LocateOptions options;
        const char* found; // nullptr: not found, the cursor stays on C1
    };
    // Values are compared after conversion to the field's type, so "2" finds XH 2 and "2005.04.01"
    // finds A2's date. An empty string matches B2's NULL name. A value that cannot convert finds
    // nothing rather than throwing.
    const QList<Case> cases = {
        {"SSGQ;XH", {"02", 5}, {}, "B2"},
        {"ssgq;xh", {"02", "2"}, {}, "B1"},
        {"SSGQ;XH", {"02", 4}, {}, nullptr},
        {"YZXM", {"O'Brien"}, {}, "A2"},
        {"YZXM", {"OBRIEN"}, LocateOption::CaseInsensitive, "C1"},
        {"YZXM", {"o'b"}, LocateOption::CaseInsensitive | LocateOption::PartialKey, "A2"},
        {"YZXM", {"o'b"}, LocateOption::PartialKey, nullptr},
        {"SSGQ;YZXM", {"02", ""}, {}, "B2"},
        {"QSRQ", {"2005.04.01"}, {}, "A2"},
        {"MJ", {"15.25"}, {}, "C1"},
        {"XH", {"not a number"}, {}, nullptr},
    };
    for (const Case& c : cases) {
        // Each case starts from the last row, C1, so a failed locate can be seen to leave the
        // cursor where it was.
        stalls.last();
        EXPECT_EQ(stalls.locate(c.fields, c.values, c.options), c.found != nullptr) << c.fields;
        EXPECT_EQ(stalls.fieldByName("TWBH")->asString(), c.found ? c.found : "C1") << c.fields;
    }
    // A field count that differs from the value count, or an unknown field, throws instead of
    // returning false.
    EXPECT_THROW(stalls.locate("SSGQ;XH", {"01"}), AppError);
    EXPECT_THROW(stalls.locate("NOPE", {"01"}), AppError);
}

TEST_F(TableCursorTest, LocateSearchesOnlyTheFilteredRowsInTheirOrder)
{
    stalls.setSortFields("XH");
    stalls.setFilterText("SFZY = 1");
    stalls.setFiltered(true);
    stalls.open();
    // The filter keeps A1 (XH 3), B1 (XH 2) and C1 (XH 4). The partial key "0" matches every SSGQ,
    // so the first row in XH order wins.
    EXPECT_TRUE(stalls.locate("SSGQ", {"0"}, LocateOption::PartialKey));
    EXPECT_EQ(stalls.fieldByName("TWBH")->asString(), "B1")
        << "B1 (XH 2) comes first among the filtered rows";
    // A2 exists in the table but is filtered out, so it is not found.
    EXPECT_FALSE(stalls.locate("TWBH", {"A2"}));
}

TEST_F(TableCursorTest, NamesAreChangedOnlyWhileClosedAndAMissingTableGivesTheEnginesError)
{
    stalls.open();
    EXPECT_THROW(stalls.setTableName("Other"), AppError);
    stalls.close();
    // Renaming works once the cursor is closed; the bad name only fails at open.
    stalls.setTableName("NoSuchTable");
    try {
        stalls.open();
        FAIL();
    } catch (const AppError& error) {
        // The engine's message must name the missing table, and the failed open must leave the
        // cursor inactive.
        EXPECT_TRUE(error.message().contains("NoSuchTable")) << error.message().toStdString();
    }
    EXPECT_FALSE(stalls.isActive());
}

} // namespace
