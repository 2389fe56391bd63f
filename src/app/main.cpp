// Dorvex, the desktop program: start-up until the system database is open.
#include "app/DataModules.h"
#include "app/Database.h"
#include "app/DatabaseFiles.h"
#include "app/Folders.h"
#include "app/SysParam.h"
#include "platform/ui/Application.h"

int main(int argc, char** argv)
{
    dorvex::ui::Application application(argc, argv, QStringLiteral("Dorvex"));
    try {
        dorvex::TDataModules dataModules;
        dorvex::SysParam.DataPath = dorvex::readDataPath();
        dorvex::OpenJetDatabase(dataModules.SysADOConnection,
                                dorvex::SysParam.DataPath + dorvex::SystemDatabaseFile,
                                dorvex::SystemDatabasePassword);
        return 0;
    } catch (const std::exception& error) {
        // Before the desktop exists, an error ends the program once it has been shown.
        application.showError(error);
        return 1;
    }
}
