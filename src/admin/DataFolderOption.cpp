#include "admin/DataFolderOption.h"

#include "app/Folders.h"

namespace dorvex::admin {

QString dataPathFor(const QString& dataFolder)
{
    if (dataFolder.isEmpty())
        return readDataPath();
    return dataFolder.endsWith(QLatin1Char('/')) ? dataFolder : dataFolder + QLatin1Char('/');
}

} // namespace dorvex::admin
