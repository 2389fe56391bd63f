#pragma once

#include "ProgramFolderGuard.h"
#include "support/ScriptedPrompter.h"

#include "app/DataModules.h"
#include "app/Database.h"
#include "app/DatabaseFiles.h"
#include "app/StartUp.h"
#include "app/SysParam.h"
#include "program/ProgramAssembly.h"

#include "support/TestDataFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A program folder whose ShellDesktop.ini names a data folder of its own, copied from the one
// made from the seed (without demo rows), and the data module on its system database as start-up
// leaves it before the login, with the catalogue attached.
class DesktopDataFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dorvex::test::copyDatabases(dorvex::test::seedDataFolder(), dataFolder.path());
        program.putFile(QStringLiteral("ShellDesktop.ini"),
                        QStringLiteral("[系统配置]\r\n数据路径=%1\r\n").arg(dataFolder.path()));
        dorvex::OpenSystemDatabase(modules);
        dorvex::AttachFolders(modules);
    }

    QString dataFile(const QString& name) const { return QDir(dataFolder.path()).filePath(name); }

    // Opens the data folder's application database on the data module, as the login does.
    void openApplicationDatabase()
    {
        dorvex::OpenJetDatabase(modules.UserADOConnection, dataFile(dorvex::ApplicationDatabaseFile),
                                dorvex::SystemDatabasePassword);
    }

    // Runs a statement on the application database behind the data sets' back.
    void app(const QString& sql, const QVariantList& params = {})
    {
        modules.UserADOConnection.ensureOpen();
        modules.UserADOConnection.execute(sql, params);
    }

    ProgramFolderGuard program;
    QTemporaryDir dataFolder;
    dorvex::TDataModules modules;
    dorvex::test::ScriptedPrompter prompter;

};
