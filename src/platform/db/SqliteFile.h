#pragma once

#include "platform/db/SqliteHandles.h"

#include <QString>

namespace dorvex::db {

// Opens an existing database file for reading and writing, never creating one. When password is
// not empty the file is keyed with it (SQLCipher) before anything else touches it; then the key
// is proven by reading the schema, so a wrong password or a file that is no database fails here
// with the engine's own text. A 0-byte file is refused too: the engine would take it for an empty
// database and a later write would silently turn any empty file into one.
SqliteHandle openExistingDatabase(const QString& file, const QString& password);

// Keys a freshly opened handle; an empty password leaves the file plain.
void keyDatabase(sqlite3* handle, const QString& password);

} // namespace dorvex::db
