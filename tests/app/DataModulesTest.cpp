/*
 * Tests the shared data module TDataModules: only one instance may exist at a time, DataModules()
 * reaches it only while it lives, its three connections start closed without a login prompt, and
 * the user connection opens and closes together with its table and query cursors. The fixture
 * creates a scratch application database, opens it on UserADOConnection and fills table NM_007
 * with two rows. openSharedDataSets then binds UserADOTable and UserADOQuery to that connection
 * and opens them, so tests that need the cursors active must call it after SetUp.
 */
#include "ScratchDatabases.h"

#include "app/DataModules.h"
#include "app/Database.h"
#include "app/DatabaseFiles.h"
#include "platform/error/AppError.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace dorvex;

namespace {

class DataModulesTest : public ::testing::Test
{
protected:
    // Runs before each test; the table is created and filled through UserADOConnection itself, so
    // the cursors opened later on that connection read the same two rows.
    void SetUp() override
    {
        applicationFile = files.create(ApplicationDatabaseFile);
        OpenJetDatabase(modules.UserADOConnection, applicationFile, SystemDatabasePassword);
        modules.UserADOConnection.execute(
            QStringLiteral("CREATE TABLE NM_007 (GQBH VARCHAR(4), GQMC VARCHAR(20))"));
        modules.UserADOConnection.execute(
            QStringLiteral("INSERT INTO NM_007 VALUES ('01', '东区'), ('02', '西区')"));
    }

    // Connection, table name and SQL must be set before open(); UserADOTable starts with no
    // connection (the first test checks this), so only this call binds it.
    void openSharedDataSets()
    {
        modules.UserADOTable.setConnection(&modules.UserADOConnection);
        modules.UserADOTable.setTableName(QStringLiteral("NM_007"));
        modules.UserADOTable.open();
        modules.UserADOQuery.setConnection(&modules.UserADOConnection);
        modules.UserADOQuery.setSql(QStringLiteral("SELECT * FROM NM_007 ORDER BY GQBH"));
        modules.UserADOQuery.open();
    }

    ScratchDatabases files;
    QString applicationFile;
    TDataModules modules;
};

} // namespace

// A plain TEST rather than the fixture: the fixture owns a TDataModules, which would make the
// first DataModules() call succeed and the construction inside the block throw.
TEST(DataModules, StartsClosedAndIsTheOneInstanceWhileItLives)
{
    EXPECT_THROW(DataModules(), AppError);
    {
        TDataModules modules;
        EXPECT_EQ(&DataModules(), &modules);
        for (db::Connection* connection :
             {&modules.SysADOConnection, &modules.UserADOConnection, &modules.TJADOConnection}) {
            EXPECT_FALSE(connection->isOpen());
            EXPECT_FALSE(connection->loginPrompt());
        }
        EXPECT_EQ(modules.SysAdoTable.connection(), &modules.SysADOConnection);
        EXPECT_EQ(modules.TJADOTable.connection(), &modules.TJADOConnection);
        EXPECT_EQ(modules.UserADOTable.connection(), nullptr);
        // A second construction while one instance lives throws, and the failed attempt leaves the
        // first one registered, as the next check shows.
        EXPECT_THROW(TDataModules second, AppError);
        EXPECT_EQ(&DataModules(), &modules);
    }
    EXPECT_THROW(DataModules(), AppError);
}

TEST_F(DataModulesTest, ClosingTheConnectionClosesItsDataSets)
{
    openSharedDataSets();
    ASSERT_TRUE(modules.UserADOTable.isActive());
    ASSERT_TRUE(modules.UserADOQuery.isActive());

    modules.UserADOConnection.close();

    EXPECT_FALSE(modules.UserADOTable.isActive());
    EXPECT_FALSE(modules.UserADOQuery.isActive());
}

TEST_F(DataModulesTest, OpeningADataSetReopensAClosedConnectionOnItsFile)
{
    openSharedDataSets();
    modules.UserADOConnection.close();

    // Opening the query alone is enough to reopen the closed connection, and it reopens on the
    // same application file with both rows readable.
    modules.UserADOQuery.open();

    EXPECT_TRUE(modules.UserADOConnection.isOpen());
    EXPECT_EQ(QFileInfo(modules.UserADOConnection.databaseName()).canonicalFilePath(),
              QFileInfo(applicationFile).canonicalFilePath());
    EXPECT_EQ(modules.UserADOQuery.recordCount(), 2);
    EXPECT_EQ(modules.UserADOQuery.fieldByName(QStringLiteral("GQMC"))->asString(), QStringLiteral("东区"));
}

TEST_F(DataModulesTest, SharedTableCursorAppliesItsFilterWhenOpened)
{
    // The filter is set before the table is opened, and it must take effect at open, leaving only
    // the '02' row of the two.
    modules.UserADOTable.setFilterText(QStringLiteral("GQBH='02'"));
    openSharedDataSets();

    EXPECT_EQ(modules.UserADOTable.recordCount(), 1);
    EXPECT_EQ(modules.UserADOTable.fieldByName(QStringLiteral("GQMC"))->asString(), QStringLiteral("西区"));
}
