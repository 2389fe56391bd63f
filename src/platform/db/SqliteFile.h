#pragma once

#include "platform/db/SqliteHandles.h"

#include <QString>

namespace dorvex::db {

// Opens an existing database file for reading and writing, never creating one. When password is
// not empty the file is keyed with it (SQLCipher) before anything else touches it; then the key
// is proven by reading the schema, so a wrong password, a file that is no database or a truncated
// one fails here, untouched. A file shorter than the smallest database page is refused before the
// engine sees it: the engine would take it for an empty database and a write would replace it.
// Another program's write lock is waited for a few seconds. Every failure names the file and
// gives the engine's text after a sentence in Chinese. An exclusive session holds the file locked
// from its first read to its close, and keeps no log or shared memory beside it.
SqliteHandle openExistingDatabase(const QString& file, const QString& password, bool exclusive = false);

// Keys a freshly opened handle; an empty password leaves the file plain.
void keyDatabase(sqlite3* handle, const QString& password);

} // namespace dorvex::db
