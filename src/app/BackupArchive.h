#pragma once

#include <QDateTime>
#include <QFile>
#include <QList>
#include <QMap>
#include <QString>
#include <functional>

namespace dorvex {

// A backup archive: one file holding copies of a data folder's databases and a manifest.
//   "DORVEX-BACKUP 1\n"                       what the file is, and the layout's number
//   the databases' bytes, one after another
//   the manifest, UTF-8 JSON: program and version, date, and for each database its name, where
//   its bytes lie, their SHA-256, its tables and their row counts
//   the manifest's length (8 bytes, little-endian), the SHA-256 of everything before it (32)
// The trailer's checksum proves the header and the manifest; each database's own checksum proves
// its bytes. The databases are encrypted pages that do not compress, so a zip would add only its
// own directory; this layout is read by a few dozen lines and written in one pass.

struct BackupEntry
{
    QString name;
    qint64 offset = 0;
    qint64 size = 0;
    QByteArray sha256; // hex
    QMap<QString, qint64> rowCounts;
};

struct BackupManifest
{
    QString program;
    QString version;
    QDateTime created;
    QList<BackupEntry> entries;
};

// Called with the bytes done so far; may throw (a cancel).
using ByteProgress = std::function<void(qint64 bytes)>;

// Writes an archive into an open, empty file. add streams a finished database file into it; finish
// writes the manifest and trailer. Throws AppError naming the archive when a write fails.
class BackupArchiveWriter
{
public:
    BackupArchiveWriter(QFile& archive, const QString& shownName);
    void add(const QString& name, const QString& file, const QMap<QString, qint64>& rowCounts,
             const ByteProgress& progress = {});
    void finish(const QString& program, const QString& version, const QDateTime& created);

private:
    void put(const char* data, qint64 size);

    QFile& archive_;
    QString shownName_;
    qint64 offset_ = 0;
    QList<BackupEntry> entries_;
};

// Reads the manifest of an archive after proving the header and the manifest by their checksum.
// Throws AppError, in words a clerk reads, when the file is no archive, is damaged or cut short.
BackupManifest readBackupManifest(const QString& archive);

// Copies one database of the archive to target (made new, its bytes on the disk) while checking
// its checksum; a mismatch throws AppError and removes target.
void extractBackupEntry(const QString& archive, const BackupEntry& entry, const QString& target,
                        const ByteProgress& progress = {});

} // namespace dorvex
