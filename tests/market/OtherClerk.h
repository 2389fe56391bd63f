#pragma once

#include "app/Database.h"
#include "app/DatabaseFiles.h"
#include "platform/db/Connection.h"

#include <QDir>

// A second program on the same data folder: its own connection to the application database,
// through which another clerk's writes reach the file while a window holds what it read.
class OtherClerk
{
public:
    explicit OtherClerk(const QString& dataFolder)
    {
        dorvex::OpenJetDatabase(connection, QDir(dataFolder).filePath(dorvex::ApplicationDatabaseFile),
                                dorvex::SystemDatabasePassword);
    }

    void run(const QString& sql, const QVariantList& params = {}) { connection.execute(sql, params); }

    dorvex::db::Connection connection;
};
