#pragma once

#include "app/BackupArchive.h"

#include <QString>
#include <functional>

namespace dorvex {

// Called with the share of the work done, 0 to 100; may throw AppError to cancel.
using PercentProgress = std::function<void(int percent)>;

// Where backups of a data folder go when no folder is named: "<folder>-备份" beside it.
QString defaultBackupFolder(const QString& dataFolder);

// Copies the data folder's system and application databases, through the engine while other
// programs keep writing, into a new archive in backupFolder (made when missing) named by the date
// and time: each copy is a moment of its database, encrypted as the original. The archive is
// written under a temporary name and takes its name only when whole and on the disk, so that a
// failure or a kill leaves no archive but the earlier ones. Returns the archive's path.
QString backupDataFolder(const QString& dataFolder, const QString& backupFolder,
                         const PercentProgress& progress = {});

// Removes all but the newest keep archives of the folder (archives this program named only).
void pruneBackups(const QString& backupFolder, int keep);

// The archives of the folder, newest first.
QStringList backupArchives(const QString& backupFolder);

// The suffix of a database that a restore replaced, kept beside its successor.
inline const QString BeforeRestoreSuffix = QStringLiteral(".before-restore");

// Puts the databases of an archive in place of the data folder's, all at once (see
// DatabaseReplacement); the replaced ones stay as NAME.before-restore. The archive is proven
// first (its checksums, its version, every copy opening with the system password and holding the
// rows its manifest counts); then nothing happens while another program on this computer has a
// database of the folder open (they are named). Every failure leaves the folder as it was.
BackupManifest restoreDataFolder(const QString& archive, const QString& dataFolder,
                                 const PercentProgress& progress = {});

} // namespace dorvex
