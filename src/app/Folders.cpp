/*
 * Derives the program folder and the data folder, both ending in "/". Checks a data folder for the
 * databases it must hold and words a message naming the missing ones.
 */
#include "app/Folders.h"

#include "app/ConfigFiles.h"
#include "app/DatabaseFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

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
    // An empty DORVEX_HOME counts as unset.
    return withTrailingSlash(home.isEmpty() ? QCoreApplication::applicationDirPath() : home);
}

QString readDataPath()
{
    const QString setting = config::dataFolderSetting();
    return setting.isEmpty() ? programFolder() : withTrailingSlash(setting);
}

QStringList missingDatabases(const QString& folder)
{
    QStringList missing;
    for (const QString& name : {SystemDatabaseFile, ApplicationDatabaseFile}) {
        // isFile is used, so a directory with that name counts as missing, just like an absent
        // file.
        if (!QFileInfo(QDir(folder).filePath(name)).isFile())
            missing << name;
    }
    return missing;
}

QString missingDatabasesMessage(const QString& folder, const QStringList& missing)
{
    // cleanPath drops the trailing "/" that the folder getters add, so "/data/" is shown as
    // "/data".
    return QStringLiteral("数据文件夹“%1”中没有数据库文件%2。")
        .arg(QDir::toNativeSeparators(QDir::cleanPath(folder)), missing.join(QStringLiteral("、")));
}

} // namespace dorvex
