#include "app/forms/StartUpDatabase.h"

#include "app/DataFolderSetup.h"
#include "app/DataModules.h"
#include "app/Database.h"
#include "app/DatabaseFiles.h"
#include "app/Folders.h"
#include "app/StartUp.h"
#include "app/SysParam.h"
#include "app/forms/PathTool.h"
#include "platform/print/PrintJob.h"
#include "platform/ui/ErrorDisplay.h"
#include "platform/ui/Prompter.h"

namespace dorvex {

namespace {

const QString Notice = QStringLiteral("提示");

// Without the system database there is no login: another folder, or the end.
bool offerAnotherFolder(const QString& why)
{
    return ui::prompter().confirmOkCancel(
        why + QStringLiteral("\n\n请指定数据库所在的文件夹，或者按“取消”退出程序。"), Notice);
}

} // namespace

bool OpenDatabasesAtStartUp(TDataModules& modules)
{
    for (;;) {
        try {
            // An init --force that a crash cut short leaves the old databases to be put back first.
            recoverInterruptedReplacement(readDataPath());
            OpenSystemDatabase(modules);
        } catch (const std::exception& error) {
            // Another folder cannot help an engine that is not there.
            if (!EncryptingEngineInstalled())
                throw;
            if (!offerAnotherFolder(ui::errorText(error)))
                return false;
            // A choice cancelled or declined leads back here: the folder is looked at again.
            ChooseDataFolderSetting();
            continue;
        }
        // The market data is opened with the desktop, which still opens without it; the clerk
        // may rather pick the right folder now.
        if (missingDatabases(SysParam.DataPath).contains(ApplicationDatabaseFile) &&
            ui::prompter().confirmYesNo(
                missingDatabasesMessage(SysParam.DataPath, {ApplicationDatabaseFile}) +
                    QStringLiteral("\n\n要另选数据库所在的文件夹吗？"),
                Notice) &&
            ChooseDataFolderSetting()) {
            modules.SysADOConnection.close();
            continue;
        }
        print::setPdfFolder(SysParam.DataPath);
        return true;
    }
}

} // namespace dorvex
