/*
 * Checks that a table cursor linked to a master through a data source shows only the rows whose
 * SSGQ matches the master's current row. The detail refilters on every master move, open, close
 * and refresh, fills the link field on append, and posts its pending edit before the master moves.
 * A link whose field lists differ in length is refused. The fixture links Stall to Area by SSGQ
 * and sorts Stall by SSGQ then XH, so area 01 lists A2 before A1.
 */
#include "StallTableFixture.h"

#include "platform/db/DataSource.h"
#include "platform/db/TableCursor.h"
#include "platform/error/AppError.h"

using namespace dorvex;
using namespace dorvex::db;

namespace {

class MasterDetailTest : public StallTableFixture
{
protected:
    void SetUp() override
    {
        StallTableFixture::SetUp();
        connection.execute("CREATE TABLE Area (SSGQ VARCHAR(4), GQMC VARCHAR(20))");
        connection.execute("INSERT INTO Area VALUES ('01', '东区'), ('02', '西区'), ('04', '空区')");
        areas.setConnection(&connection);
        areas.setTableName("Area");
        areas.setSortFields("SSGQ");
        areaSource.setDataSet(&areas);
        stalls.setConnection(&connection);
        stalls.setTableName("Stall");
        stalls.setSortFields("SSGQ;XH");
        // The link is set while both cursors are closed; the first test opens the detail before
        // the master and still expects it to follow.
        stalls.setMasterSource(&areaSource, "SSGQ", "SSGQ");
    }

    TableCursor areas;
    DataSource areaSource;
    TableCursor stalls;
};

TEST_F(MasterDetailTest, TheDetailFollowsEveryMoveOfTheMaster)
{
    // Opened before its master, as the catalogue cursors are: it shows nothing yet.
    stalls.open();
    EXPECT_TRUE(stalls.isEmpty());
    areas.open();
    EXPECT_EQ(column(stalls, "TWBH"), QStringList({"A2", "A1"}));

    areas.next();
    EXPECT_EQ(column(stalls, "TWBH"), QStringList({"B1", "B2"}));
    areas.next();
    // Area 04 has no stalls, so the detail is empty rather than showing every row.
    EXPECT_TRUE(stalls.isEmpty());
    ASSERT_TRUE(areas.locate("SSGQ", {"01"}));
    EXPECT_EQ(stalls.recordCount(), 2);

    connection.execute("INSERT INTO Stall (TWBH, SSGQ, XH) VALUES ('A9', '01', 9)");
    // Refresh keeps the master's filter, and the new A9 row with XH 9 sorts after A1.
    stalls.refresh();
    EXPECT_EQ(column(stalls, "TWBH"), QStringList({"A2", "A1", "A9"}));

    areas.close();
    EXPECT_TRUE(stalls.isEmpty());
}

TEST_F(MasterDetailTest, AnAppendedDetailRowGetsTheMastersValues)
{
    areas.open();
    stalls.open();
    areas.next();
    stalls.append();
    // append copies the master's current SSGQ, 02 after one next, into the new row before any
    // value is typed.
    EXPECT_EQ(stalls.fieldByName("SSGQ")->asString(), "02");
    stalls.fieldByName("TWBH")->setValue("B3");
    stalls.post();
    EXPECT_EQ(scalar("SELECT SSGQ FROM Stall WHERE TWBH='B3'").toString(), "02");
    EXPECT_EQ(stalls.recordCount(), 3);
}

TEST_F(MasterDetailTest, TheMastersMovePostsThePendingDetailEditFirst)
{
    areas.open();
    stalls.open();
    // Setting a value puts the detail in Edit; the master's next must post it before refiltering
    // the detail.
    stalls.fieldByName("YZXM")->setValue("明细");
    areas.next();
    EXPECT_EQ(stalls.state(), DataSet::State::Browse);
    EXPECT_EQ(scalar("SELECT YZXM FROM Stall WHERE TWBH='A2'").toString(), "明细");
}

TEST_F(MasterDetailTest, TheDetailIsCurrentWhenTheMastersAfterScrollRuns)
{
    // The catalogue's rule: after every scroll of the set table, go to its last item.
    QString lastItem;
    // This runs inside the master's scroll, and the detail must already show the new area's rows
    // here, or last() would land on a row of the previous area.
    areas.afterScroll = [&](DataSet&) {
        stalls.last();
        lastItem = stalls.fieldByName("TWBH")->asString();
    };
    stalls.open();
    areas.open();
    EXPECT_EQ(lastItem, "A1");
    areas.next();
    EXPECT_EQ(lastItem, "B2");
    EXPECT_EQ(stalls.fieldByName("TWBH")->asString(), "B2");
}

TEST_F(MasterDetailTest, UnlinkingShowsEveryRowAndBadLinksAreRefused)
{
    areas.open();
    stalls.open();
    // Two master fields against one detail field is refused.
    EXPECT_THROW(stalls.setMasterSource(&areaSource, "SSGQ;GQMC", "SSGQ"), AppError);
    stalls.setMasterSource(nullptr, "", "");
    // Without a master the detail shows all five fixture rows.
    EXPECT_EQ(stalls.recordCount(), 5);
}

} // namespace
