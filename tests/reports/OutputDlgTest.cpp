/*
 * Checks TOutputDlg over a four-column query (A to D) opened on the seed database, which the
 * dialog reads when it is built. Moving selected entries into the chosen list reverses them,
 * moving all keeps their order, and the Include, Exclude and All buttons follow whether their list
 * has entries to move.
 */
#include "app/DataModules.h"
#include "app/Database.h"
#include "app/DatabaseFiles.h"
#include "platform/db/QueryCursor.h"
#include "reports/forms/OutputDlg.h"
#include "support/TestDataFolders.h"

#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dorvex;

namespace {

QStringList entries(const QListWidget& list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts.append(list.item(i)->text());
    return texts;
}

class OutputDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::copyDatabases(test::seedDataFolder(), folder.path());
        OpenJetDatabase(modules.UserADOConnection, QDir(folder.path()).filePath(ApplicationDatabaseFile),
                        SystemDatabasePassword);
        // The dialog takes its fields from UserADOQuery, so the query has to be open before any
        // TOutputDlg is built.
        modules.UserADOQuery.setConnection(&modules.UserADOConnection);
        modules.UserADOQuery.setSql(QStringLiteral("SELECT 1 AS A, 2 AS B, 3 AS C, 4 AS D"));
        modules.UserADOQuery.open();
    }

    QTemporaryDir folder;
    TDataModules modules;
};

} // namespace

TEST_F(OutputDlgTest, MovesFollowTheQuerysFieldsAndKeepTheButtonsInStep)
{
    TOutputDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("选择输出字段"));
    EXPECT_EQ(entries(*dialog.SrcList), (QStringList{"A", "B", "C", "D"}));
    EXPECT_TRUE(dialog.IncludeBtn->isEnabled());
    EXPECT_FALSE(dialog.ExcludeBtn->isEnabled());
    EXPECT_TRUE(dialog.OKBtn->isDefault());

    for (int row : {0, 1, 2})
        dialog.SrcList->item(row)->setSelected(true);
    dialog.IncludeBtnClick();
    // Including A, B and C appends them as C, B, A; the source keeps only D, now at row 0, which
    // becomes the current row.
    EXPECT_EQ(dialog.chosenFields(), (QStringList{"C", "B", "A"}));
    EXPECT_EQ(entries(*dialog.SrcList), QStringList{"D"});
    EXPECT_EQ(dialog.SrcList->currentRow(), 0) << "the entry now at A's place";
    EXPECT_TRUE(dialog.ExAllBtn->isEnabled());

    dialog.IncAllBtnClick();
    EXPECT_EQ(dialog.chosenFields(), (QStringList{"C", "B", "A", "D"}));
    EXPECT_FALSE(dialog.IncludeBtn->isEnabled());
    EXPECT_FALSE(dialog.IncAllBtn->isEnabled());
    dialog.IncAllBtnClick();
    EXPECT_EQ(dialog.chosenFields().size(), 4) << "an empty source list moves nothing";

    dialog.ExAllBtnClick();
    EXPECT_TRUE(dialog.chosenFields().isEmpty());
    EXPECT_FALSE(dialog.ExcludeBtn->isEnabled());
    // Excluding all returns the chosen entries to the source in their chosen order: C, B, A, D.
    EXPECT_EQ(entries(*dialog.SrcList), (QStringList{"C", "B", "A", "D"}));
}
