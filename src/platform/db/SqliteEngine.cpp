/*
 * Implements Engine over one SQLite connection: the constructor opens the existing file with
 * openExistingDatabase and registers the Jet functions on the open handle, and every other method
 * forwards to that handle, which the object owns.
 */
#include "platform/db/SqliteEngine.h"

#include "platform/db/JetFunctions.h"
#include "platform/db/SqliteFile.h"
#include "platform/db/SqliteStatement.h"

namespace dorvex::db {

SqliteEngine::SqliteEngine(const QString& file, const QString& password, bool exclusive)
    : file_(file), handle_(openExistingDatabase(file, password, exclusive))
{
    registerJetFunctions(handle_.get());
}

std::unique_ptr<Statement> SqliteEngine::prepare(const QString& engineSql)
{
    return prepareSqliteStatement(handle_.get(), engineSql);
}

qint64 SqliteEngine::lastInsertRowid() const
{
    return sqlite3_last_insert_rowid(handle_.get());
}

int SqliteEngine::changes() const
{
    return sqlite3_changes(handle_.get());
}

qint64 SqliteEngine::totalChanges() const
{
    return sqlite3_total_changes(handle_.get());
}

bool SqliteEngine::inTransaction() const
{
    // Autocommit is off only while a BEGIN is open, so zero means an explicit transaction is
    // running.
    return sqlite3_get_autocommit(handle_.get()) == 0;
}

bool SqliteEngine::isReadOnly() const
{
    return sqlite3_db_readonly(handle_.get(), "main") == 1;
}

} // namespace dorvex::db
