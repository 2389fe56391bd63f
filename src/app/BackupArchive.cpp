/*
 * Writes and reads a single-file backup. BackupArchiveWriter writes the header when it is
 * constructed. Each add call then streams a database file through a SHA-256 hash into the archive
 * and records where its bytes start and how many there are. finish appends the JSON manifest, an
 * 8-byte length and a digest of header plus manifest, then syncs. readBackupManifest works back
 * from the end of the file: it checks the header, reads the trailer, hashes the manifest it
 * locates and parses it. extractBackupEntry copies one entry's byte range to a new file, hashing
 * it again, and deletes that file on any failure.
 */
#include "app/BackupArchive.h"

#include "platform/error/AppError.h"
#include "platform/error/FileErrorText.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>
#include <cerrno>
#include <unistd.h>

namespace dorvex {

namespace {

const QByteArray Header = QByteArrayLiteral("DORVEX-BACKUP 1\n");
// The trailer is 8 bytes of manifest length followed by the 32-byte SHA-256 digest.
constexpr qint64 TrailerSize = 8 + 32;
// A manifest of a few tables' counts is a few kilobytes; a larger length is damage.
constexpr qint64 LargestManifest = 16 << 20;
// Files are copied in blocks of 1,048,576 bytes, so memory use does not depend on database size.
constexpr qint64 BlockSize = 1 << 20;

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

AppError damaged(const QString& archive, const QString& why)
{
    return AppError(QStringLiteral("备份文件 %1 不能使用：%2。数据文件夹没有改动。").arg(native(archive), why));
}

// rowCounts becomes a nested JSON object keyed by table name. The hex digest is stored as a plain
// string so that parseManifest can check its length.
QJsonObject manifestJson(const QString& program, const QString& version, const QDateTime& created,
                         const QList<BackupEntry>& entries)
{
    QJsonArray files;
    for (const BackupEntry& entry : entries) {
        QJsonObject counts;
        for (auto it = entry.rowCounts.begin(); it != entry.rowCounts.end(); ++it)
            counts.insert(it.key(), it.value());
        files.append(QJsonObject{{QStringLiteral("name"), entry.name},
                                 {QStringLiteral("offset"), entry.offset},
                                 {QStringLiteral("size"), entry.size},
                                 {QStringLiteral("sha256"), QString::fromLatin1(entry.sha256)},
                                 {QStringLiteral("tables"), counts}});
    }
    return QJsonObject{{QStringLiteral("program"), program},
                       {QStringLiteral("version"), version},
                       {QStringLiteral("created"), created.toString(Qt::ISODate)},
                       {QStringLiteral("files"), files}};
}

// contentEnd is where the manifest begins, so every entry must lie between the header and the
// manifest. With the 16-byte header and a manifest at 116, an entry at offset 16 may be at most
// 100 bytes.
BackupManifest parseManifest(const QString& archive, const QByteArray& text, qint64 contentEnd)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw damaged(archive, QStringLiteral("清单无法读取"));
    const QJsonObject root = document.object();
    BackupManifest manifest;
    manifest.program = root.value(QStringLiteral("program")).toString();
    manifest.version = root.value(QStringLiteral("version")).toString();
    manifest.created = QDateTime::fromString(root.value(QStringLiteral("created")).toString(), Qt::ISODate);
    for (const QJsonValue& value : root.value(QStringLiteral("files")).toArray()) {
        const QJsonObject file = value.toObject();
        BackupEntry entry;
        entry.name = file.value(QStringLiteral("name")).toString();
        // A missing or non-numeric offset or size reads as -1, which the bounds check below
        // rejects.
        entry.offset = file.value(QStringLiteral("offset")).toInteger(-1);
        entry.size = file.value(QStringLiteral("size")).toInteger(-1);
        entry.sha256 = file.value(QStringLiteral("sha256")).toString().toLatin1();
        const QJsonObject counts = file.value(QStringLiteral("tables")).toObject();
        for (auto it = counts.begin(); it != counts.end(); ++it)
            entry.rowCounts.insert(it.key(), it.value().toInteger());
        // An entry is rejected if it has an empty name or starts inside the header. It is also
        // rejected if its size is negative, it runs into the manifest, or its digest is not
        // exactly 64 characters.
        if (entry.name.isEmpty() || entry.offset < Header.size() || entry.size < 0 ||
            entry.offset + entry.size > contentEnd || entry.sha256.size() != 64)
            throw damaged(archive, QStringLiteral("清单中的文件记录不完整"));
        manifest.entries.append(entry);
    }
    // A manifest without a "files" array yields no entries and is refused here.
    if (manifest.entries.isEmpty())
        throw damaged(archive, QStringLiteral("里面没有数据库"));
    return manifest;
}

void syncToDisk(QFile& file, const QString& shownName)
{
    // flush moves Qt's buffered bytes to the descriptor first; otherwise fsync would not cover
    // them.
    if (!file.flush() || ::fsync(file.handle()) != 0)
        throw AppError(QStringLiteral("无法写入文件 %1：%2").arg(native(shownName), systemErrorText(errno)));
}

} // namespace

BackupArchiveWriter::BackupArchiveWriter(QFile& archive, const QString& shownName)
    : archive_(archive), shownName_(shownName)
{
    // The header is written at once, so offset_ is 16 when the first add records its offset.
    put(Header.constData(), Header.size());
}

void BackupArchiveWriter::put(const char* data, qint64 size)
{
    // A short write throws before offset_ moves, so offset_ always equals the bytes actually in
    // the archive.
    if (archive_.write(data, size) != size)
        throw AppError(QStringLiteral("无法写入备份文件 %1：%2").arg(native(shownName_), fileErrorText(archive_)));
    offset_ += size;
}

void BackupArchiveWriter::add(const QString& name, const QString& file, const QMap<QString, qint64>& rowCounts,
                              const ByteProgress& progress)
{
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("无法读取文件 %1：%2").arg(native(file), fileErrorText(source)));
    // The entry's offset is fixed before streaming, at the archive position its first byte will
    // take.
    BackupEntry entry{name, offset_, 0, {}, rowCounts};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray block(BlockSize, Qt::Uninitialized);
    for (;;) {
        const qint64 read = source.read(block.data(), block.size());
        if (read < 0)
            throw AppError(QStringLiteral("无法读取文件 %1：%2").arg(native(file), fileErrorText(source)));
        if (read == 0)
            break;
        // Each block is hashed and written together, so the digest covers exactly the bytes stored
        // in the archive.
        hash.addData(QByteArrayView(block.constData(), read));
        put(block.constData(), read);
        entry.size += read;
        // If progress throws to cancel, the bytes already written stay in the archive but no entry
        // is appended for them.
        if (progress)
            progress(entry.size);
    }
    // toHex gives 64 lowercase characters, which is the form extractBackupEntry compares against.
    entry.sha256 = hash.result().toHex();
    entries_.append(entry);
}

// Call this once, after every add. Entries added later would be missing from the manifest.
void BackupArchiveWriter::finish(const QString& program, const QString& version, const QDateTime& created)
{
    const QByteArray manifest =
        QJsonDocument(manifestJson(program, version, created, entries_)).toJson(QJsonDocument::Indented);
    put(manifest.constData(), manifest.size());
    QByteArray trailer(8, '\0');
    qToLittleEndian<qint64>(manifest.size(), trailer.data());
    // The digest covers only the header and manifest. Database bytes are vouched for by their own
    // entries' digests.
    trailer += QCryptographicHash::hash(Header + manifest, QCryptographicHash::Sha256);
    put(trailer.constData(), trailer.size());
    syncToDisk(archive_, shownName_);
}

BackupManifest readBackupManifest(const QString& archive)
{
    QFile file(archive);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("无法读取备份文件 %1：%2").arg(native(archive), fileErrorText(file)));
    const qint64 size = file.size();
    // The smallest acceptable file is 16 + 40 = 56 bytes, with a header that matches byte for
    // byte.
    if (size < Header.size() + TrailerSize || file.read(Header.size()) != Header)
        throw damaged(archive, QStringLiteral("它不是本系统的备份文件，或者已经不完整"));
    file.seek(size - TrailerSize);
    const QByteArray trailer = file.read(TrailerSize);
    const qint64 manifestSize = qFromLittleEndian<qint64>(trailer.constData());
    // The length must be positive, at most 16 MiB, and fit between the header and the trailer. In
    // a 1000-byte file it may be at most 1000 − 40 − 16 = 944.
    if (trailer.size() != TrailerSize || manifestSize <= 0 || manifestSize > LargestManifest ||
        manifestSize > size - TrailerSize - Header.size())
        throw damaged(archive, QStringLiteral("文件不完整或已经损坏"));
    const qint64 manifestStart = size - TrailerSize - manifestSize;
    file.seek(manifestStart);
    const QByteArray manifest = file.read(manifestSize);
    // The constant Header stands in for the file's first bytes, which were already found equal to
    // it. mid(8) skips the length field to reach the digest.
    if (QCryptographicHash::hash(Header + manifest, QCryptographicHash::Sha256) != trailer.mid(8))
        throw damaged(archive, QStringLiteral("清单的校验和不符，文件已经损坏"));
    return parseManifest(archive, manifest, manifestStart);
}

void extractBackupEntry(const QString& archive, const BackupEntry& entry, const QString& target,
                        const ByteProgress& progress)
{
    QFile source(archive);
    if (!source.open(QIODevice::ReadOnly) || !source.seek(entry.offset))
        throw AppError(QStringLiteral("无法读取备份文件 %1：%2").arg(native(archive), fileErrorText(source)));
    QFile output(target);
    // NewOnly fails if target already exists. So an existing file is never overwritten, and the
    // cleanup below removes only a file this call created.
    if (!output.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw AppError(QStringLiteral("无法写入文件 %1：%2").arg(native(target), fileErrorText(output)));
    try {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        QByteArray block(BlockSize, Qt::Uninitialized);
        qint64 done = 0;
        while (done < entry.size) {
            // Each read asks for no more than the bytes still owed. This keeps the copy from
            // running into the next entry or the manifest.
            const qint64 read = source.read(block.data(), qMin<qint64>(block.size(), entry.size - done));
            // A read of 0 here means the archive ended before the entry's recorded size was
            // reached.
            if (read <= 0)
                throw damaged(archive, QStringLiteral("文件不完整"));
            hash.addData(QByteArrayView(block.constData(), read));
            if (output.write(block.constData(), read) != read)
                throw AppError(QStringLiteral("无法写入文件 %1：%2").arg(native(target), fileErrorText(output)));
            done += read;
            if (progress)
                progress(done);
        }
        if (hash.result().toHex() != entry.sha256)
            throw damaged(archive, QStringLiteral("%1 的校验和不符，文件已经损坏").arg(entry.name));
        syncToDisk(output, target);
    } catch (...) {
        output.close();
        QFile::remove(target);
        throw;
    }
}

} // namespace dorvex
