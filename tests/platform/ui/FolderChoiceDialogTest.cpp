/*
 * Checks that FolderChoiceDialog shows its instruction above an embedded file dialog that opens at
 * the given folder. Accepting the inner Folders dialog accepts and hides the outer one, and
 * folder() then gives the chosen path. Rejecting leaves folder() empty. Paths are compared in
 * canonical form because the temporary folder may be reached through a symlink.
 */
#include "platform/ui/FolderChoiceDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dorvex::ui;

TEST(FolderChoiceDialog, ShowsTheInstructionInsideOpensAtTheGivenFolderAndGivesTheConfirmedOne)
{
    QTemporaryDir root;
    const QString chosen = QDir(root.path()).filePath(QStringLiteral("市场数据"));
    ASSERT_TRUE(QDir().mkpath(chosen));
    const QString instruction = QStringLiteral("请指定数据库所在的路径:");
    {
        FolderChoiceDialog dialog(instruction, root.path());
        dialog.show();
        EXPECT_TRUE(dialog.Instruction->isVisible());
        EXPECT_EQ(dialog.Instruction->text(), instruction);
        EXPECT_TRUE(dialog.isAncestorOf(dialog.Folders)) << "the folders sit inside, below the instruction";
        EXPECT_EQ(dialog.Folders->directory().canonicalPath(), QDir(root.path()).canonicalPath());

        dialog.Folders->selectFile(chosen);
        // accept is invoked by name as a slot, so no modal loop is needed to drive the inner
        // dialog.
        QMetaObject::invokeMethod(dialog.Folders, "accept");
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(QDir(dialog.folder()).canonicalPath(), QDir(chosen).canonicalPath());
    }
    FolderChoiceDialog dialog(instruction, root.path());
    dialog.show();
    // A fresh dialog is rejected without choosing anything, so folder() must come back empty.
    QMetaObject::invokeMethod(dialog.Folders, "reject");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(dialog.folder().isEmpty());
}
