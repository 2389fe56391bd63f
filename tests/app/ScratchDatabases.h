#pragma once

#include "app/DatabaseFiles.h"
#include "platform/db/DatabaseFile.h"

#include <QTemporaryDir>

// A temporary folder in which tests make fresh encrypted database files, keyed with the
// system's password.
class ScratchDatabases
{
public:
    QString path(const QString& name) const { return folder_.filePath(name); }

    // Makes an empty database file and returns its path.
    QString create(const QString& name) const
    {
        const QString file = path(name);
        dorvex::db::createDatabaseFile(file, dorvex::SystemDatabasePassword);
        return file;
    }

private:
    QTemporaryDir folder_;
};
