#include "app/StartUp.h"

#include "app/DataModules.h"
#include "app/Database.h"
#include "app/DatabaseFiles.h"
#include "app/Folders.h"
#include "app/SysParam.h"
#include "app/UserRules.h"
#include "platform/error/AppError.h"

namespace dorvex {

void OpenSystemDatabase(TDataModules& modules)
{
    SysParam.DataPath = readDataPath();
    // The engine would only say "unable to open database file" in English.
    if (missingDatabases(SysParam.DataPath).contains(SystemDatabaseFile))
        throw AppError(missingDatabasesMessage(SysParam.DataPath, {SystemDatabaseFile}));
    OpenJetDatabase(modules.SysADOConnection, SysParam.DataPath + SystemDatabaseFile, SystemDatabasePassword);
    ensureUserNameIndex(modules.SysADOConnection);
}

} // namespace dorvex
