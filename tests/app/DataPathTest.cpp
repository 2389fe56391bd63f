/*
 * Tests how the program folder and the data path are worked out. programFolder() takes DORVEX_HOME
 * when it is set and not empty, otherwise the executable's folder with a trailing slash.
 * readDataPath() takes the data-folder setting from ShellDesktop.ini, adds a slash when one is
 * missing, and falls back to the program folder when the file, the key or its value is absent or
 * empty.
 */
#include "ProgramFolderGuard.h"
#include "app/ConfigFiles.h"
#include "app/Folders.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace dorvex;

TEST(ProgramFolder, IsDorvexHomeOrTheExecutablesFolder)
{
    const ProgramFolderGuard home;
    EXPECT_EQ(programFolder(), home.path());
    qputenv("DORVEX_HOME", "/opt/dorvex/");
    EXPECT_EQ(programFolder(), "/opt/dorvex/");
    // An empty DORVEX_HOME counts as unset.
    qputenv("DORVEX_HOME", "");
    EXPECT_EQ(programFolder(), QCoreApplication::applicationDirPath() + "/");
}

TEST(DataPath, ReadingRule)
{
    const ProgramFolderGuard home;
    EXPECT_EQ(readDataPath(), home.path()) << "no ShellDesktop.ini at all";

    const struct
    {
        const char* setting;
        QString dataPath;
    } cases[] = {
        {"/srv/数据", QStringLiteral("/srv/数据/")},
        {"/srv/数据/", QStringLiteral("/srv/数据/")},
        {"/", QStringLiteral("/")},
        {"", home.path()},
    };
    for (const auto& c : cases) {
        config::setDataFolderSetting(QString::fromUtf8(c.setting));
        EXPECT_EQ(readDataPath(), c.dataPath) << c.setting;
    }

    home.putFile("ShellDesktop.ini", QStringLiteral("[系统配置]\r\n"));
    EXPECT_EQ(readDataPath(), home.path()) << "section without the key";
}
