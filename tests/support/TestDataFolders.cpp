/*
 * Supplies the shared seed and demo data folders, taking the path from an environment variable
 * when it is set and otherwise building the folder in a temporary directory, and copies the three
 * databases between folders.
 */
#include "support/TestDataFolders.h"

#include "app/DatabaseFiles.h"
#include "market/DemoData.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <list>

namespace dorvex::test {

namespace {

QString madeFolder(const char* variable, const DemoFiller& demo)
{
    const QString named = qEnvironmentVariable(variable);
    if (!named.isEmpty())
        return named;
    // Run alone, outside CTest: made here, once, and removed when the program ends.
    static std::list<QTemporaryDir> folders;
    // std::list keeps each QTemporaryDir at a fixed address as more are added, and the static
    // list's destruction at program exit removes the folders.
    const QString path = folders.emplace_back().path();
    createDataFolder(path, false, demo);
    return path;
}

} // namespace

DemoFiller marketDemo(const QDate& today)
{
    return [today](db::Connection& connection) { market::fillDemoData(connection, today); };
}

QString seedDataFolder()
{
    // A function-local static, so the folder is made or looked up on the first call only and every
    // later call returns the same path.
    static const QString folder = madeFolder("DORVEX_TEST_SEED_FOLDER", {});
    return folder;
}

QString demoDataFolder()
{
    static const QString folder = madeFolder("DORVEX_TEST_DEMO_FOLDER", marketDemo(DemoDay));
    return folder;
}

void copyDatabases(const QString& fromFolder, const QString& toFolder)
{
    for (const QString& name : {SystemDatabaseFile, ApplicationDatabaseFile, TemplateDatabaseFile}) {
        const QString target = QDir(toFolder).filePath(name);
        // QFile::copy does not overwrite an existing file, so the target is removed first.
        QFile::remove(target);
        // A failed copy returns from copyDatabases at once, leaving the remaining databases
        // uncopied.
        ASSERT_TRUE(QFile::copy(QDir(fromFolder).filePath(name), target))
            << name.toStdString() << " from " << fromFolder.toStdString();
    }
}

} // namespace dorvex::test
