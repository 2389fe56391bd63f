#pragma once

#include <QString>

namespace dorvex::db {

// Creates a new, empty database file keyed with password (an empty password makes a plain
// file). Refuses a file that already exists; on failure no file is left behind.
void createDatabaseFile(const QString& file, const QString& password);

} // namespace dorvex::db
