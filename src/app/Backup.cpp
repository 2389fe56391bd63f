#include "app/Backup.h"

#include "app/DataFolderSetup.h"
#include "app/DatabaseFiles.h"
#include "app/FolderUsers.h"
#include "app/TemporaryFileClaim.h"
#include "platform/db/BracketedName.h"
#include "platform/db/SqliteError.h"
#include "platform/db/SqliteFile.h"
#include "platform/error/AppError.h"
#include "platform/error/FileErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QVersionNumber>
#include <algorithm>
#include <vector>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#ifndef DORVEX_PROGRAM_VERSION
#define DORVEX_PROGRAM_VERSION "0"
#endif

namespace dorvex {

namespace {

// The databases a backup holds: base.mdb is an empty template the program can make again.
const QStringList BackedUpDatabases{SystemDatabaseFile, ApplicationDatabaseFile};
const QString ProgramName = QStringLiteral("Dorvex");
const QString ProgramVersion = QStringLiteral(DORVEX_PROGRAM_VERSION);
const QString ArchivePrefix = QStringLiteral("数据备份-");
const QString ArchiveSuffix = QStringLiteral(".dvxbak");
// Pages copied per step of the engine's backup: enough to keep it fast, few enough to show progress.
constexpr int PagesPerStep = 4096;

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

const QRegularExpression& archiveNamePattern()
{
    static const QRegularExpression pattern(QStringLiteral("^%1(\\d{8}-\\d{6})(?:-(\\d+))?%2$")
                                                .arg(QRegularExpression::escape(ArchivePrefix),
                                                     QRegularExpression::escape(ArchiveSuffix)));
    return pattern;
}

// An archive's temporary name (locked while written) and its databases' copies beside it.
const QRegularExpression& temporaryNamePattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^(%1.*%2\\.[0-9a-f]{16}\\.tmp)(\\..*)?$")
            .arg(QRegularExpression::escape(ArchivePrefix), QRegularExpression::escape(ArchiveSuffix)));
    return pattern;
}

// What a killed backup left in the folder: only files of this naming that no backup holds.
void removeAbandonedTemporaryFiles(const QDir& folder)
{
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch match = temporaryNamePattern().match(name);
        if (match.hasMatch() && abandonedTemporaryFile(folder.filePath(match.captured(1))))
            QFile::remove(folder.filePath(name));
    }
}

QString withSlash(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// A read of the database that holds one moment of it for as long as it lives, however other
// programs write meanwhile (the engine's write-ahead log keeps that moment for its readers).
struct Snapshot
{
    db::SqliteHandle handle;
    qint64 pages = 0;
};

Snapshot takeSnapshot(const QString& file)
{
    Snapshot snapshot{db::openExistingDatabase(file, SystemDatabasePassword)};
    db::executeOnHandle(snapshot.handle.get(), "BEGIN; SELECT count(*) FROM sqlite_master;");
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(snapshot.handle.get(), "PRAGMA page_count", -1, &raw, nullptr) == SQLITE_OK &&
        sqlite3_step(raw) == SQLITE_ROW)
        snapshot.pages = sqlite3_column_int64(raw, 0);
    sqlite3_finalize(raw);
    return snapshot;
}

qint64 singleNumber(sqlite3* handle, const QString& sql)
{
    db::SqliteStatementHandle statement;
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(handle, sql.toUtf8().constData(), -1, &raw, nullptr) != SQLITE_OK)
        db::throwEngineError(handle);
    statement.reset(raw);
    const int result = sqlite3_step(raw);
    if (result == SQLITE_ROW)
        return sqlite3_column_int64(raw, 0);
    if (result != SQLITE_DONE)
        db::throwEngineError(handle);
    return 0;
}

// The rows of every table of the database.
QMap<QString, qint64> rowCounts(sqlite3* handle)
{
    QStringList tables;
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(handle,
                           "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
                           "ESCAPE '\\' ORDER BY name",
                           -1, &raw, nullptr) != SQLITE_OK)
        db::throwEngineError(handle);
    const db::SqliteStatementHandle statement(raw);
    int result = SQLITE_OK;
    while ((result = sqlite3_step(raw)) == SQLITE_ROW)
        tables.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0))));
    if (result != SQLITE_DONE)
        db::throwEngineError(handle);
    QMap<QString, qint64> counts;
    for (const QString& table : tables)
        counts.insert(table, singleNumber(handle, QStringLiteral("SELECT count(*) FROM %1").arg(db::bracketedName(table))));
    return counts;
}

db::SqliteHandle createKeyed(const QString& file)
{
    sqlite3* raw = nullptr;
    const int result = sqlite3_open_v2(QFile::encodeName(file).constData(), &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db::SqliteHandle handle(raw);
    if (result != SQLITE_OK)
        db::throwEngineError(handle.get());
    db::keyDatabase(handle.get(), SystemDatabasePassword);
    return handle;
}

// Copies the snapshot's pages into a new file keyed with the same password, so the copy is
// encrypted as the original; returns the copy's row counts.
QMap<QString, qint64> copySnapshot(Snapshot& snapshot, const QString& target,
                                   const std::function<void(qint64 pages)>& progress)
{
    db::SqliteHandle copy = createKeyed(target);
    // The copy is renamed into the archive whole or thrown away: it needs no journal.
    db::executeOnHandle(copy.get(), "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;");
    sqlite3_backup* backup = sqlite3_backup_init(copy.get(), "main", snapshot.handle.get(), "main");
    if (backup == nullptr)
        db::throwEngineError(copy.get());
    int result = SQLITE_OK;
    do {
        result = sqlite3_backup_step(backup, PagesPerStep);
        if (progress)
            progress(sqlite3_backup_pagecount(backup) - sqlite3_backup_remaining(backup));
    } while (result == SQLITE_OK || result == SQLITE_BUSY || result == SQLITE_LOCKED);
    sqlite3_backup_finish(backup);
    if (result != SQLITE_DONE)
        db::throwEngineError(copy.get());
    return rowCounts(copy.get());
}

// The archive's final name: by date and time, with a number when that name is taken.
QString archiveNameFor(const QDir& folder, const QDateTime& when, int attempt)
{
    QString name = ArchivePrefix + when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (attempt > 1)
        name += QStringLiteral("-%1").arg(attempt);
    return folder.filePath(name + ArchiveSuffix);
}

// Gives the finished archive its name without ever replacing another archive.
QString publish(const QDir& folder, const QString& temporary, const QDateTime& when)
{
    for (int attempt = 1; attempt < 1000; ++attempt) {
        const QString target = archiveNameFor(folder, when, attempt);
        if (::renameat2(AT_FDCWD, QFile::encodeName(temporary).constData(), AT_FDCWD,
                        QFile::encodeName(target).constData(), RENAME_NOREPLACE) == 0)
            return target;
        if (errno == EEXIST)
            continue;
        // File systems without the no-replace rename (some removable disks): look, then rename.
        if (errno == EINVAL && !QFileInfo::exists(target)) {
            if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) == 0)
                return target;
        }
        if (errno != EINVAL)
            break;
    }
    throw AppError(QStringLiteral("无法在 %1 中保存备份文件：%2").arg(native(folder.path()), systemErrorText(errno)));
}

void syncFolder(const QString& folder)
{
    const int handle = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle >= 0) {
        ::fsync(handle);
        ::close(handle);
    }
}

// Removes the files of a running backup however it ends.
struct TemporaryFiles
{
    QStringList files;
    ~TemporaryFiles()
    {
        for (const QString& file : files) {
            QFile::remove(file);
            QFile::remove(file + QStringLiteral("-journal"));
        }
    }
};

} // namespace

QString defaultBackupFolder(const QString& dataFolder)
{
    const QFileInfo folder(QDir::cleanPath(QFileInfo(dataFolder).absoluteFilePath()));
    return folder.dir().filePath(folder.fileName() + QStringLiteral("-备份"));
}

QStringList backupArchives(const QString& backupFolder)
{
    struct Found
    {
        QString name;
        QString stamp;
        int number;
    };
    QList<Found> found;
    const QDir folder(backupFolder);
    for (const QString& name : folder.entryList(QDir::Files)) {
        const QRegularExpressionMatch match = archiveNamePattern().match(name);
        if (match.hasMatch())
            found.append({name, match.captured(1), match.captured(2).isEmpty() ? 1 : match.captured(2).toInt()});
    }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.stamp != b.stamp ? a.stamp > b.stamp : a.number > b.number;
    });
    QStringList archives;
    for (const Found& archive : found)
        archives.append(folder.filePath(archive.name));
    return archives;
}

void pruneBackups(const QString& backupFolder, int keep)
{
    const QStringList archives = backupArchives(backupFolder);
    for (qsizetype i = qMax(keep, 0); i < archives.size(); ++i) {
        if (!QFile::remove(archives[i]))
            throw AppError(QStringLiteral("无法删除旧的备份文件：%1").arg(native(archives[i])));
    }
}

QString backupDataFolder(const QString& dataFolder, const QString& backupFolder, const PercentProgress& progress)
{
    const QString data = withSlash(dataFolder);
    recoverInterruptedReplacement(data);
    if (!QDir().mkpath(backupFolder))
        throw AppError(QStringLiteral("无法创建备份文件夹：%1").arg(native(backupFolder)));
    const QDir folder(backupFolder);
    removeAbandonedTemporaryFiles(folder);

    // Both moments are taken before either copy starts, so that they lie as close as they can.
    std::vector<Snapshot> snapshots;
    qint64 totalPages = 0;
    for (const QString& name : BackedUpDatabases) {
        snapshots.push_back(takeSnapshot(data + name));
        totalPages += snapshots.back().pages;
    }

    const QDateTime now = QDateTime::currentDateTime();
    const QString temporary =
        archiveNameFor(folder, now, 1) +
        QStringLiteral(".%1.tmp").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
    TemporaryFiles cleanup;
    cleanup.files.append(temporary);
    const TemporaryFileClaim claim(temporary);
    QFile archive(temporary);
    if (!archive.open(QIODevice::WriteOnly | QIODevice::ExistingOnly))
        throw AppError(QStringLiteral("无法写入备份文件 %1：%2").arg(native(temporary), fileErrorText(archive)));

    // Progress: copying the pages is two thirds of the work, writing them into the archive the rest.
    qint64 pagesDone = 0;
    const auto report = [&](qint64 copied, qint64 written) {
        if (progress && totalPages > 0)
            progress(int((copied * 2 + written) * 100 / (totalPages * 3)));
    };
    qint64 pagesWritten = 0;
    BackupArchiveWriter writer(archive, temporary);
    for (int i = 0; i < BackedUpDatabases.size(); ++i) {
        const QString& name = BackedUpDatabases[i];
        const QString copy = temporary + QLatin1Char('.') + name;
        cleanup.files.append(copy);
        const QMap<QString, qint64> counts = copySnapshot(snapshots[i], copy, [&](qint64 pages) {
            report(pagesDone + pages, pagesWritten);
        });
        snapshots[i].handle.reset(); // the moment is copied: other programs' logs may be merged again
        pagesDone += snapshots[i].pages;
        const qint64 pageSize = qMax<qint64>(QFileInfo(copy).size() / qMax<qint64>(snapshots[i].pages, 1), 1);
        const qint64 writtenBefore = pagesWritten;
        writer.add(name, copy, counts, [&](qint64 bytes) {
            pagesWritten = writtenBefore + bytes / pageSize;
            report(pagesDone, pagesWritten);
        });
        QFile::remove(copy);
    }
    writer.finish(ProgramName, ProgramVersion, now);
    archive.close();
    const QString published = publish(folder, temporary, now);
    cleanup.files.removeFirst(); // published
    syncFolder(backupFolder);
    if (progress)
        progress(100);
    return published;
}

namespace {

// Refuses an archive of another program, or of a later version whose tables this one may not know.
void checkOrigin(const QString& archive, const BackupManifest& manifest)
{
    if (manifest.program != ProgramName)
        throw AppError(QStringLiteral("备份文件 %1 不是本系统做的备份。数据文件夹没有改动。").arg(native(archive)));
    const QVersionNumber made = QVersionNumber::fromString(manifest.version);
    if (made.isNull() || made > QVersionNumber::fromString(ProgramVersion))
        throw AppError(QStringLiteral("备份文件 %1 是新版本（%2）的程序做的，本程序是 %3 版，不能恢复它。请用新版本的程序恢复。"
                                      "数据文件夹没有改动。")
                           .arg(native(archive), manifest.version, ProgramVersion));
    for (const QString& name : BackedUpDatabases) {
        const bool present = std::any_of(manifest.entries.begin(), manifest.entries.end(),
                                         [&](const BackupEntry& entry) { return entry.name == name; });
        if (!present)
            throw AppError(QStringLiteral("备份文件 %1 中缺少数据库 %2，不能恢复。数据文件夹没有改动。")
                               .arg(native(archive), name));
    }
}

void refuseWhileInUse(const QString& folder)
{
    const QStringList programs = programsUsingDatabases(folder, {SystemDatabaseFile, ApplicationDatabaseFile,
                                                                 TemplateDatabaseFile});
    if (!programs.isEmpty())
        throw AppError(QStringLiteral("数据文件夹 %1 正被这些程序使用：%2。请先关闭它们，再恢复备份。数据文件夹没有改动。")
                           .arg(native(folder), programs.join(QStringLiteral("、"))));
}

// The restored copy opens with the system password, passes the engine's check and holds the
// rows the manifest counted.
void proveCopy(const QString& archive, const BackupEntry& entry, const QString& file)
{
    const db::SqliteHandle handle = db::openExistingDatabase(file, SystemDatabasePassword);
    sqlite3_stmt* raw = nullptr;
    QString verdict;
    if (sqlite3_prepare_v2(handle.get(), "PRAGMA quick_check(1)", -1, &raw, nullptr) == SQLITE_OK &&
        sqlite3_step(raw) == SQLITE_ROW)
        verdict = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0)));
    sqlite3_finalize(raw);
    if (verdict != QLatin1String("ok") || rowCounts(handle.get()) != entry.rowCounts)
        throw AppError(QStringLiteral("备份文件 %1 中的数据库 %2 与清单不符，不能恢复。数据文件夹没有改动。")
                           .arg(native(archive), entry.name));
}

} // namespace

BackupManifest restoreDataFolder(const QString& archive, const QString& dataFolder, const PercentProgress& progress)
{
    const BackupManifest manifest = readBackupManifest(archive);
    checkOrigin(archive, manifest);
    refuseWhileInUse(dataFolder);

    qint64 total = 0;
    for (const BackupEntry& entry : manifest.entries)
        total += entry.size;
    DatabaseReplacement replacement(dataFolder);
    qint64 done = 0;
    QStringList names;
    for (const BackupEntry& entry : manifest.entries) {
        if (!BackedUpDatabases.contains(entry.name))
            continue;
        const QString target = replacement.newFile(entry.name);
        extractBackupEntry(archive, entry, target, [&](qint64 bytes) {
            if (progress && total > 0)
                progress(int((done + bytes) * 90 / total));
        });
        done += entry.size;
        try {
            proveCopy(archive, entry, target);
        } catch (const AppError& error) {
            if (error.message().contains(native(archive)))
                throw;
            throw AppError(QStringLiteral("备份文件 %1 中的数据库 %2 打不开，不能恢复。数据文件夹没有改动。\n%3")
                               .arg(native(archive), entry.name, error.message()));
        }
        names.append(entry.name);
    }
    // Looked at again just before the swap: a program may have started meanwhile.
    refuseWhileInUse(dataFolder);
    replacement.swapIn(names, BeforeRestoreSuffix);
    if (progress)
        progress(100);
    return manifest;
}

} // namespace dorvex
