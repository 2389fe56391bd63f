#pragma once

#include <QString>
#include <QStringList>

namespace dorvex {

// The other programs on this computer that have a database of the folder open, one entry a
// program: its name and process number ("Dorvex（进程 1234）"). Programs of other users, and
// those on other computers of a shared folder, cannot be seen and are not listed.
QStringList programsUsingDatabases(const QString& folder, const QStringList& databaseNames);

} // namespace dorvex
