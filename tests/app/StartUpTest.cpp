#include "ProgramFolderGuard.h"

#include "app/DataModules.h"
#include "app/DatabaseFiles.h"
#include "app/StartUp.h"
#include "app/SysParam.h"
#include "platform/db/DatabaseFile.h"
#include "platform/error/AppError.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dorvex;

namespace {

QString canonical(const QString& file)
{
    return QFileInfo(file).canonicalFilePath();
}

} // namespace

TEST(StartUp, OpensTheSystemDatabaseOfTheConfiguredFolderOrOfTheProgramFolder)
{
    ProgramFolderGuard program;
    QTemporaryDir data;
    const QString besideProgram = program.path() + SystemDatabaseFile;
    const QString inDataFolder = QDir(data.path()).filePath(SystemDatabaseFile);
    db::createDatabaseFile(besideProgram, SystemDatabasePassword);
    db::createDatabaseFile(inDataFolder, SystemDatabasePassword);

    {
        TDataModules modules;
        OpenSystemDatabase(modules);
        EXPECT_EQ(SysParam.DataPath, program.path());
        EXPECT_EQ(canonical(modules.SysADOConnection.databaseName()), canonical(besideProgram));
    }

    program.putFile(QStringLiteral("ShellDesktop.ini"),
                    QStringLiteral("[系统配置]\r\n数据路径=%1\r\n").arg(data.path()));
    {
        TDataModules modules;
        OpenSystemDatabase(modules);
        EXPECT_EQ(SysParam.DataPath, data.path() + QLatin1Char('/'));
        EXPECT_EQ(canonical(modules.SysADOConnection.databaseName()), canonical(inDataFolder));
    }
}

TEST(StartUp, MissingSystemDatabaseIsAnErrorAndLeavesTheConnectionClosed)
{
    ProgramFolderGuard program;
    TDataModules modules;
    EXPECT_THROW(OpenSystemDatabase(modules), AppError);
    EXPECT_FALSE(modules.SysADOConnection.isOpen());
    EXPECT_FALSE(program.exists(SystemDatabaseFile));
}
