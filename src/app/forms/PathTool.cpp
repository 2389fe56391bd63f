#include "app/forms/PathTool.h"

#include "app/ConfigFiles.h"
#include "app/forms/BrowseForFolderDialog.h"
#include "platform/ui/Prompter.h"

namespace dorvex {

void RunPathTool()
{
    TBrowseForFolderDialog dialog;
    dialog.setTitle(QStringLiteral("请指定数据库所在的路径:"));
    if (!dialog.Execute())
        return;
    config::setDataFolderSetting(dialog.folder());
    ui::prompter().information(QStringLiteral("数据库的路径已经变为：%1,请检查！").arg(dialog.folder()),
                               QStringLiteral("提示"));
}

} // namespace dorvex
