#pragma once

#include "ProgramFolderGuard.h"
#include "support/ScriptedPrompter.h"

#include "app/DataFolderSetup.h"
#include "app/DataModules.h"
#include "app/DatabaseFiles.h"
#include "app/StartUp.h"
#include "app/SysParam.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A program folder whose ShellDesktop.ini names a data folder of its own, copied from one made
// from the seed (without demo rows), and the data module on its system database as start-up
// leaves it before the login.
class DesktopDataFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const QString& name : {dorvex::SystemDatabaseFile, dorvex::ApplicationDatabaseFile})
            ASSERT_TRUE(QFile::copy(QDir(seedFolder()).filePath(name), dataFile(name)));
        program.putFile(QStringLiteral("ShellDesktop.ini"),
                        QStringLiteral("[系统配置]\r\n数据路径=%1\r\n").arg(dataFolder.path()));
        dorvex::OpenSystemDatabase(modules);
    }

    QString dataFile(const QString& name) const { return QDir(dataFolder.path()).filePath(name); }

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

private:
    // Made once per test program: making keyed databases from the seed takes a while.
    static QString seedFolder()
    {
        static const QTemporaryDir folder;
        static const bool made = [] {
            dorvex::createDataFolder(folder.path(), false, false, QDate::currentDate());
            return true;
        }();
        Q_UNUSED(made);
        return folder.path();
    }
};
