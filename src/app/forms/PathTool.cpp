#include "app/forms/PathTool.h"

#include "app/ConfigFiles.h"
#include "app/DataFolderSetup.h"
#include "app/DesktopTexts.h"
#include "app/Folders.h"
#include "platform/ui/BrowseForFolderDialog.h"
#include "platform/ui/Prompter.h"

namespace dorvex {

std::optional<QString> ChooseDataFolderSetting()
{
    TBrowseForFolderDialog dialog;
    dialog.setTitle(DataFolderDialogTitle);
    dialog.setFolder(readDataPath());
    if (!dialog.Execute())
        return std::nullopt;
    // A replacement of the folder's databases that a crash cut short is put back before the folder
    // is looked at: its databases may be set aside just then.
    recoverInterruptedReplacement(dialog.folder());
    const QStringList missing = missingDatabases(dialog.folder());
    // Storing a folder without databases is the unusual answer: Enter keeps the old folder.
    if (!missing.isEmpty() &&
        ui::prompter().message(ui::MessageKind::Question,
                               missingDatabasesMessage(dialog.folder(), missing) +
                                   QStringLiteral("\n仍然要把它设为数据库的路径吗？"),
                               QStringLiteral("提示"), ui::Buttons::OkCancelDefaultCancel) != ui::Answer::Ok)
        return std::nullopt;
    config::setDataFolderSetting(dialog.folder());
    return dialog.folder();
}

void RunPathTool()
{
    if (const std::optional<QString> folder = ChooseDataFolderSetting())
        ui::prompter().information(QStringLiteral("数据库的路径已经变为：%1,请检查！").arg(*folder),
                                   QStringLiteral("提示"));
}

} // namespace dorvex
