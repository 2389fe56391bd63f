#pragma once

#include "platform/db/Engine.h"
#include "platform/db/SqliteHandles.h"

namespace dorvex::db {

// SQLite through SQLCipher: a keyed file for the Jet provider, a plain file for "SQLite".
// The Jet functions are registered on the session as it opens.
class SqliteEngine : public Engine
{
public:
    SqliteEngine(const QString& file, const QString& password, bool exclusive = false);

    std::unique_ptr<Statement> prepare(const QString& engineSql) override;
    qint64 lastInsertRowid() const override;
    int changes() const override;
    qint64 totalChanges() const override;
    bool inTransaction() const override;
    bool isReadOnly() const override;
    QString databaseName() const override { return file_; }

private:
    QString file_;
    SqliteHandle handle_;
};

} // namespace dorvex::db
