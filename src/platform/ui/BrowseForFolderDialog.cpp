/*
 * Runs the prompter's folder chooser and keeps the cleaned choice only when it names an existing
 * folder.
 */
#include "platform/ui/BrowseForFolderDialog.h"

#include "platform/error/AppError.h"
#include "platform/ui/Prompter.h"

#include <QDir>
#include <QFileInfo>

namespace dorvex {

bool TBrowseForFolderDialog::Execute()
{
    const std::optional<QString> chosen = ui::prompter().chooseFolder(title_, folder_);
    if (!chosen)
        return false;
    // cleanPath drops a trailing "/" and keeps the root as "/".
    const QString folder = QDir::cleanPath(*chosen);
    // A chosen path that is not a directory throws and leaves folder_ unchanged.
    if (!QFileInfo(folder).isDir())
        throw AppError(
            QStringLiteral("“%1”不是文件夹，请选择一个文件夹").arg(QDir::toNativeSeparators(folder)));
    folder_ = folder;
    return true;
}

} // namespace dorvex
