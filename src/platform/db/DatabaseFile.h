#pragma once

#include <QString>
#include <QStringList>

namespace dorvex::db {

// Creates a new, empty database file keyed with password (an empty password makes a plain
// file). Refuses a file that already exists; on failure no file is left behind.
void createDatabaseFile(const QString& file, const QString& password);

// The names under which another session reads the file without ever writing it (for ATTACH), in
// the order to try them: as it is shared now, then, where this process cannot write its folder,
// as it stands on the disk (a write-ahead file whose shared memory cannot be made there).
QStringList readOnlyAttachNames(const QString& file);

} // namespace dorvex::db
