#include "platform/db/SqliteError.h"

#include "platform/error/AppError.h"

#include <sqlite3.h>

namespace dorvex::db {

QString engineMessage(sqlite3* handle)
{
    if (handle == nullptr)
        return QStringLiteral("out of memory");
    return QString::fromUtf8(sqlite3_errmsg(handle));
}

void throwEngineError(sqlite3* handle)
{
    throw AppError(engineMessage(handle));
}

void executeOnHandle(sqlite3* handle, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(handle, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = error != nullptr ? QString::fromUtf8(error) : engineMessage(handle);
        sqlite3_free(error);
        throw AppError(message);
    }
}

} // namespace dorvex::db
