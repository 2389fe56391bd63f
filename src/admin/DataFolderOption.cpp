/*
 * Resolves a command's data folder and opens its databases in a fixed order: the system database,
 * then the catalogue attached to it, then the application database.
 */
#include "admin/DataFolderOption.h"

#include "app/DataModules.h"
#include "app/Database.h"
#include "app/DatabaseFiles.h"
#include "app/Folders.h"
#include "app/SysParam.h"
#include "dictionary/Catalogue.h"
#include "dictionary/CatalogueRules.h"

namespace dorvex::admin {

QString dataPathFor(const QString& dataFolder)
{
    if (dataFolder.isEmpty())
        return readDataPath();
    // An explicit folder gets a trailing slash so file names append directly, e.g. "D:/data"
    // becomes "D:/data/".
    return dataFolder.endsWith(QLatin1Char('/')) ? dataFolder : dataFolder + QLatin1Char('/');
}

void openDataFolder(TDataModules& modules, const QString& dataFolder)
{
    SysParam.DataPath = dataPathFor(dataFolder);
    OpenJetDatabase(modules.SysADOConnection, SysParam.DataPath + SystemDatabaseFile, SystemDatabasePassword);
    AttachCatalogue(modules);
    OpenCatalogueTables();
    OpenJetDatabase(modules.UserADOConnection, SysParam.DataPath + ApplicationDatabaseFile, SystemDatabasePassword);
}

} // namespace dorvex::admin
