#pragma once

#include "app/DataModules.h"
#include "app/Database.h"
#include "app/DatabaseFiles.h"
#include "app/ProgramFolderGuard.h"
#include "dictionary/Catalogue.h"
#include "dictionary/CatalogueRules.h"

#include "support/TestDataFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A data folder of its own, copied from one made from the seed, with the data module on its
// system database and the catalogue cursors open as the desktop opens them.
class CatalogueFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dorvex::test::copyDatabases(dorvex::test::seedDataFolder(), dataFolder.path());
        dorvex::OpenJetDatabase(modules.SysADOConnection, dataFile(dorvex::SystemDatabaseFile),
                                dorvex::SystemDatabasePassword);
        dorvex::AttachCatalogue(modules);
        dorvex::OpenCatalogueTables();
    }

    QString dataFile(const QString& name) const { return QDir(dataFolder.path()).filePath(name); }

    void openApplicationDatabase()
    {
        dorvex::OpenJetDatabase(modules.UserADOConnection, dataFile(dorvex::ApplicationDatabaseFile),
                                dorvex::SystemDatabasePassword);
    }

    // Runs statements on the system database behind the cursors' back.
    void sys(const QString& sql) { modules.SysADOConnection.execute(sql); }

    // The number a query of the system database gives.
    qint64 sysNumber(const QString& select)
    {
        auto statement = modules.SysADOConnection.prepare(select);
        EXPECT_TRUE(statement->step());
        return statement->integer(0);
    }

    qint64 sysCount(const QString& tableAndWhere)
    {
        return sysNumber(QStringLiteral("SELECT COUNT(*) FROM ") + tableAndWhere);
    }

    // Reads the catalogue again after statements behind the cursors' back.
    void reopenCatalogue()
    {
        for (dorvex::db::TableCursor* cursor : {&modules.DD_SET, &modules.DD_FLD, &modules.RPT_SET,
                                                &modules.RPT_FLD, &modules.BILL_SET, &modules.BILL_FLD})
            cursor->close();
        dorvex::OpenCatalogueTables();
    }

    static QString text(const dorvex::db::DataSet& dataSet, const QString& field)
    {
        return dataSet.fieldByName(field)->asString();
    }

    static void setText(dorvex::db::DataSet& dataSet, const QString& field, const QVariant& value)
    {
        dataSet.fieldByName(field)->setValue(value);
    }

    ProgramFolderGuard programFolder;
    QTemporaryDir dataFolder;
    dorvex::TDataModules modules;

};
