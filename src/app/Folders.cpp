#include "app/Folders.h"

#include "app/ConfigFiles.h"

#include <QCoreApplication>

namespace dorvex {

namespace {

QString withTrailingSlash(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

QString programFolder()
{
    const QString home = qEnvironmentVariable("DORVEX_HOME");
    return withTrailingSlash(home.isEmpty() ? QCoreApplication::applicationDirPath() : home);
}

QString readDataPath()
{
    const QString setting = config::dataFolderSetting();
    return setting.isEmpty() ? programFolder() : withTrailingSlash(setting);
}

} // namespace dorvex
