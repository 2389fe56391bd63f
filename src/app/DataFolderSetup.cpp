#include "app/DataFolderSetup.h"

#include "app/DatabaseFiles.h"
#include "app/SeedScript.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DatabaseFile.h"
#include "platform/error/AppError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace dorvex {

// Replacing the three databases of a folder:
//   1. build every new database as NAME.new (a crash here leaves only .new files: the old three
//      stand, and the next run discards the .new files);
//   2. write the marker listing the old databases, then move each old NAME to NAME.replaced and
//      each NAME.new to NAME;
//   3. remove the marker: from here on the new three count; then remove the .replaced files.
// Whoever finds the marker (the next run, the desktop's start-up) puts the old databases back: each
// NAME.replaced back to NAME, a new NAME of a database the folder did not have removed, the .new
// files removed, then the marker. Each step is one rename or removal, so putting back is safe to
// redo after a crash of its own. A database's journal ("-journal", or the write-ahead "-wal") moves
// with it, so that no journal is ever applied to the wrong file; the "-shm" index is rebuilt from
// the log and simply goes. All of it happens under a lock on the folder, so a start-up never
// puts back a replacement that another program is still making.

namespace {

struct DatabasePlan
{
    QString fileName;
    QStringList scripts;
    bool demo = false;
};

const QStringList DatabaseFiles{SystemDatabaseFile, ApplicationDatabaseFile, TemplateDatabaseFile};
const QString NewSuffix = QStringLiteral(".new");
const QString ReplacedSuffix = QStringLiteral(".replaced");
// The engine's files beside a database that hold its changes.
const QStringList JournalSuffixes{QStringLiteral("-journal"), QStringLiteral("-wal")};
const QString SharedIndexSuffix = QStringLiteral("-shm");

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// An exclusive lock on the data folder, held while its databases are replaced or put back. The
// system drops it when the program ends, however it ends.
class FolderLockBase
{
public:
    explicit FolderLockBase(const QString& folder)
        : handle_(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (handle_ < 0)
            throw AppError(QStringLiteral("无法打开数据文件夹：") + native(folder));
        if (::flock(handle_, LOCK_EX | LOCK_NB) != 0) {
            ::close(handle_);
            throw AppError(QStringLiteral("另一个程序正在重建数据文件夹%1中的数据库，请等它完成后再试。")
                               .arg(native(folder)));
        }
    }
    ~FolderLockBase() { ::close(handle_); }
    FolderLockBase(const FolderLockBase&) = delete;
    FolderLockBase& operator=(const FolderLockBase&) = delete;

    // Makes the renames and removals done in the folder so far survive a power cut.
    void sync() const { ::fsync(handle_); }

private:
    int handle_;
};

using FolderLock = FolderLockBase;

bool exists(const QString& path)
{
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

// Putting back moves and removes files only: the replacement never puts anything else there.
bool isFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() || info.isSymLink();
}

// rename(2) itself: one step that either happens or not. (QFile::rename falls back to copying.)
void renameFile(const QString& from, const QString& to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw AppError(QStringLiteral("无法把文件 %1 改名为 %2。").arg(native(from), native(to)));
}

// Moves a database and its journal, when it has one; the database first, so that a journal is
// never left beside a database that is not its own.
void moveDatabase(const QString& from, const QString& to)
{
    renameFile(from, to);
    for (const QString& suffix : JournalSuffixes) {
        if (isFile(from + suffix))
            renameFile(from + suffix, to + suffix);
    }
}

void removeFile(const QString& path)
{
    if (isFile(path) && !QFile::remove(path))
        throw AppError(QStringLiteral("无法删除文件：") + native(path));
}

// The journals of a database that is gone belong to nothing.
void removeJournals(const QString& path)
{
    for (const QString& suffix : JournalSuffixes)
        removeFile(path + suffix);
    removeFile(path + SharedIndexSuffix);
}

void removeDatabase(const QString& path)
{
    removeFile(path);
    removeJournals(path);
}

// The marker's line between the old databases and the databases being swapped; a marker without
// it swaps all three.
const QString SwappedSetLine = QStringLiteral("--");

struct Marker
{
    QStringList oldDatabases; // there before the swap, now waiting as NAME.replaced
    QStringList swapped;      // the databases the swap brings in
};

void writeMarker(const QString& markerPath, const Marker& marker)
{
    const QString temporary = markerPath + QStringLiteral(".tmp");
    QFile file(temporary);
    const QByteArray text =
        (marker.oldDatabases + QStringList{SwappedSetLine} + marker.swapped).join(QLatin1Char('\n')).toUtf8() + "\n";
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size() &&
                         file.flush() && ::fsync(file.handle()) == 0;
    file.close();
    if (!written) {
        QFile::remove(temporary);
        throw AppError(QStringLiteral("无法写入文件：") + native(markerPath));
    }
    renameFile(temporary, markerPath);
}

// What the marker lists; the marker is whole or absent, as it is put in place by a rename.
Marker readMarker(const QString& markerPath)
{
    QFile file(markerPath);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("无法读取文件：") + native(markerPath));
    QStringList names;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.trimmed().isEmpty())
            names.append(QString::fromUtf8(line.trimmed()));
    }
    const qsizetype separator = names.indexOf(SwappedSetLine);
    if (separator < 0)
        return {names, DatabaseFiles};
    return {names.mid(0, separator), names.mid(separator + 1)};
}

// What a run leaves when it stops before the marker (new files) or after it (old files): litter
// that may go. One that cannot is left; a later step that needs its name fails on it.
void discardLeftovers(const QDir& dir)
{
    for (const QString& name : DatabaseFiles) {
        for (const QString& suffix : {NewSuffix, ReplacedSuffix}) {
            QFile::remove(dir.filePath(name + suffix));
            for (const QString& journal : JournalSuffixes + QStringList{SharedIndexSuffix})
                QFile::remove(dir.filePath(name + suffix + journal));
        }
    }
    QFile::remove(dir.filePath(ReplacementMarkerFile + QStringLiteral(".tmp")));
}

// Under the lock: puts back an interrupted replacement, and removes what an earlier run left.
void putBack(const QDir& dir, const FolderLock& lock)
{
    const QString marker = dir.filePath(ReplacementMarkerFile);
    if (exists(marker)) {
        const Marker listed = readMarker(marker);
        for (const QString& name : listed.swapped) {
            const QString path = dir.filePath(name);
            if (isFile(path + ReplacedSuffix))
                moveDatabase(path + ReplacedSuffix, path); // over the new one, when it came in
            else if (!listed.oldDatabases.contains(name) && isFile(path))
                removeDatabase(path); // new to the folder
            for (const QString& suffix : JournalSuffixes) {
                if (isFile(path + ReplacedSuffix + suffix))
                    renameFile(path + ReplacedSuffix + suffix, path + suffix);
            }
        }
        lock.sync();
    }
    discardLeftovers(dir);
    removeFile(marker);
    lock.sync();
}

void buildDatabase(const QString& path, const DatabasePlan& plan, const DemoFiller& demo)
{
    db::createDatabaseFile(path, SystemDatabasePassword);
    db::Connection connection;
    connection.setLoginPrompt(false);
    connection.setConnectionString(db::ConnectionString::forJetFile(path, SystemDatabasePassword));
    connection.open();
    for (const QString& script : plan.scripts)
        runSeedScript(connection, script);
    if (plan.demo && demo)
        demo(connection);
    connection.close();
}

// Keeps each replaced database beside its successor under the kept name.
void keepReplaced(const QDir& dir, const QStringList& oldDatabases, const QString& keptSuffix)
{
    try {
        for (const QString& name : oldDatabases) {
            removeDatabase(dir.filePath(name + keptSuffix));
            moveDatabase(dir.filePath(name + ReplacedSuffix), dir.filePath(name + keptSuffix));
        }
    } catch (const AppError& error) {
        throw AppError(QStringLiteral("新的数据库已经换上，但原来的数据库没能保留下来：") + error.message());
    }
}

// Step 2 and 3 of the replacement; a failure puts the old databases back before it is reported.
void swapDatabasesIn(const QDir& dir, const Marker& plan, const FolderLock& lock, const QString& keptSuffix)
{
    const QString marker = dir.filePath(ReplacementMarkerFile);
    try {
        writeMarker(marker, plan);
        lock.sync();
        for (const QString& name : plan.oldDatabases)
            moveDatabase(dir.filePath(name), dir.filePath(name + ReplacedSuffix));
        for (const QString& name : plan.swapped)
            renameFile(dir.filePath(name + NewSuffix), dir.filePath(name));
        lock.sync();
        removeFile(marker); // the new databases count from here
    } catch (const AppError& error) {
        try {
            putBack(dir, lock);
        } catch (const AppError&) {
            throw AppError(error.message() +
                           QStringLiteral("原来的数据库文件没能全部恢复，下次打开这个数据文件夹时会再恢复。"));
        }
        throw AppError(error.message() + QStringLiteral("原来的数据库文件已经恢复。"));
    }
    lock.sync();
    if (!keptSuffix.isEmpty())
        keepReplaced(dir, plan.oldDatabases, keptSuffix);
    lock.sync();
    discardLeftovers(dir);
}

} // namespace

void recoverInterruptedReplacement(const QString& folder)
{
    const QDir dir(folder);
    if (!exists(dir.filePath(ReplacementMarkerFile)))
        return;
    const FolderLock lock(folder);
    // Looked at again under the lock: the run that held it may have finished meanwhile.
    if (exists(dir.filePath(ReplacementMarkerFile)))
        putBack(dir, lock);
}

class DatabaseReplacement::FolderLock : public FolderLockBase
{
public:
    using FolderLockBase::FolderLockBase;
};

DatabaseReplacement::DatabaseReplacement(const QString& folder) : folder_(folder)
{
    if (!QDir().mkpath(folder))
        throw AppError(QStringLiteral("无法创建数据文件夹：") + native(folder));
    lock_ = std::make_unique<FolderLock>(folder);
    putBack(QDir(folder_), *lock_);
}

DatabaseReplacement::~DatabaseReplacement()
{
    if (!swapped_)
        discardLeftovers(QDir(folder_));
}

QString DatabaseReplacement::newFile(const QString& name) const
{
    return QDir(folder_).filePath(name + NewSuffix);
}

void DatabaseReplacement::swapIn(const QStringList& names, const QString& keptSuffix)
{
    const QDir dir(folder_);
    Marker plan{{}, names};
    for (const QString& name : names) {
        if (isFile(dir.filePath(name))) // something else of that name is in the way, and fails the swap
            plan.oldDatabases.append(name);
        else // a journal whose database is gone belongs to nothing, and would be played back
            removeJournals(dir.filePath(name)); // into the new database of that name
    }
    swapped_ = true;
    swapDatabasesIn(dir, plan, *lock_, keptSuffix);
}

void createDataFolder(const QString& folder, bool force, const DemoFiller& demo)
{
    DatabaseReplacement replacement(folder);
    const QDir dir(folder);

    const QList<DatabasePlan> plans{
        {SystemDatabaseFile,
         {QStringLiteral(":/seed/system.sql"), QStringLiteral(":/seed/catalogue.sql")},
         false},
        {ApplicationDatabaseFile, {QStringLiteral(":/seed/market.sql")}, true},
        {TemplateDatabaseFile, {QStringLiteral(":/seed/market.sql")}, false},
    };

    QStringList existing;
    for (const DatabasePlan& plan : plans) {
        if (exists(dir.filePath(plan.fileName)))
            existing.append(plan.fileName);
    }
    if (!existing.isEmpty() && !force)
        throw AppError(
            QStringLiteral("数据文件夹%1中已经有数据库文件%2，没有覆盖。")
                .arg(native(dir.absolutePath()), existing.join(QStringLiteral("、"))));

    for (const DatabasePlan& plan : plans)
        buildDatabase(replacement.newFile(plan.fileName), plan, demo);
    replacement.swapIn(DatabaseFiles);
}

} // namespace dorvex
