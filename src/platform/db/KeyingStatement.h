#pragma once

#include <QString>

namespace dorvex::db {

// Whether a statement would set or change an encryption key: PRAGMA key, rekey and their
// hex and text forms (also on a named schema, also behind EXPLAIN), PRAGMA cipher_migrate, and
// ATTACH with a KEY. The programs key their files themselves; one of these typed by a user re-keys
// a database so that no program can open it again.
bool changesDatabaseKey(const QString& sql);

} // namespace dorvex::db
