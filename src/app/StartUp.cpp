#include "app/StartUp.h"

#include "app/DataModules.h"
#include "app/Database.h"
#include "app/DatabaseFiles.h"
#include "app/Folders.h"
#include "app/SysParam.h"

namespace dorvex {

void OpenSystemDatabase(TDataModules& modules)
{
    SysParam.DataPath = readDataPath();
    OpenJetDatabase(modules.SysADOConnection, SysParam.DataPath + SystemDatabaseFile, SystemDatabasePassword);
}

} // namespace dorvex
