// The key functions are declared only for builds with the codec, which SQLCipher is.
#define SQLITE_HAS_CODEC 1

#include "platform/db/SqliteFile.h"

#include "platform/db/DatabaseFile.h"

#include "platform/db/SqliteError.h"
#include "platform/error/AppError.h"
#include "platform/error/FileErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <tuple>
#include <utility>
#include <fcntl.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace dorvex::db {

namespace {

// No database is shorter than its smallest page; a shorter file would be taken for an empty
// database and silently replaced by the first write.
constexpr qint64 SmallestDatabaseSize = 512;

QString shownName(const QString& file)
{
    return QDir::toNativeSeparators(file);
}

// Why the file could not be opened, in words for the user, with the engine's text after it.
QString openFailure(const QString& file, sqlite3* handle)
{
    const int code = handle == nullptr ? SQLITE_NOMEM : sqlite3_errcode(handle);
    const QString engineText = engineMessage(handle);
    QString reason;
    switch (code) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        reason = QStringLiteral("文件正被其他程序使用，等待 %1 秒后仍未释放，请稍后再试")
                     .arg(BusyWaitMilliseconds / 1000);
        break;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        reason = QStringLiteral("文件不是数据库、已经损坏，或者密码不对");
        break;
    case SQLITE_CANTOPEN:
        reason = QFileInfo(file).isDir()       ? QStringLiteral("这是一个文件夹，不是数据库文件")
                 : !QFileInfo::exists(file)    ? QStringLiteral("文件不存在")
                                               : QStringLiteral("文件无法打开（没有权限或磁盘出错）");
        break;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        reason = QStringLiteral("文件不能写入");
        break;
    case SQLITE_FULL:
        reason = QStringLiteral("磁盘已满");
        break;
    case SQLITE_IOERR:
        // The system's reason (a full disk, a size limit) says more than the engine's "I/O error".
        reason = sqlite3_system_errno(handle) != 0
                     ? QStringLiteral("读写文件时出错：") + systemErrorText(sqlite3_system_errno(handle))
                     : QStringLiteral("读取文件时磁盘或网络出错");
        break;
    default:
        reason = QStringLiteral("数据库引擎报告错误");
        break;
    }
    return QStringLiteral("不能打开数据库文件 %1：%2（%3）").arg(shownName(file), reason, engineText);
}

// How a file is opened. Writers and readers share the file through the engine's write-ahead log
// where every program that opens it runs on this computer: there a reader keeps its snapshot for
// as long as it reads (an extraction, an export, a report) while other clerks' saves go on. The
// log needs memory shared through a file beside the database, which a network share cannot
// share between computers, so there the rollback journal serves, and a long reader delays
// writers as it always did. A file that cannot be written is read without either.
enum class Sharing { WriteAheadLog, RollbackJournal, ReadOnly, Exclusive };

// File systems whose files other computers reach.
bool isNetworkFileSystem(const QString& folder)
{
    struct statfs info{};
    if (::statfs(QFile::encodeName(folder).constData(), &info) != 0)
        return false;
    switch (static_cast<unsigned long>(info.f_type)) {
    case 0x6969UL:     // NFS
    case 0x517BUL:     // SMB
    case 0xFF534D42UL: // CIFS
    case 0xFE534D42UL: // SMB2
    case 0x564CUL:     // NCP
    case 0x01021997UL: // 9P
    case 0x5346414FUL: // AFS
    case 0x00C36400UL: // Ceph
    case 0x65735546UL: // FUSE (sshfs and the like)
    case 0x73757245UL: // Coda
    case 0x01161970UL: // GFS2
    case 0x7461636FUL: // OCFS2
    case 0x0BD00BD0UL: // Lustre
        return true;
    default:
        return false;
    }
}

// Writable for this process as it runs now (its effective rights), not as its user could be.
bool writable(const QString& path, int mode)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), mode, AT_EACCESS) == 0;
}

Sharing sharingFor(const QString& file, bool exclusive = false)
{
    const QString folder = QFileInfo(file).absolutePath();
    if (!writable(file, W_OK) || !writable(folder, W_OK | X_OK))
        return Sharing::ReadOnly;
    if (exclusive)
        return Sharing::Exclusive;
    return isNetworkFileSystem(folder) ? Sharing::RollbackJournal : Sharing::WriteAheadLog;
}

QByteArray uriName(const QString& file)
{
    return QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toEncoded();
}

// A file left in write-ahead mode with no log beside it, on a folder nobody can write: the engine
// cannot make the log's shared memory, so the file is read as it stands, which holds everything
// once its log has been merged. (Its header is encrypted, so only opening tells the mode.)
QByteArray immutableName(const QString& file)
{
    return uriName(file) + "?immutable=1";
}

QString journalMode(sqlite3* handle, const char* pragma)
{
    sqlite3_stmt* raw = nullptr;
    QString mode;
    if (sqlite3_prepare_v2(handle, pragma, -1, &raw, nullptr) == SQLITE_OK && sqlite3_step(raw) == SQLITE_ROW)
        mode = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0)));
    sqlite3_finalize(raw);
    return mode;
}

// Durability and integrity: full syncs, the declared relations enforced, and the journal that
// suits where the file is.
void applySessionSettings(const QString& file, sqlite3* handle, Sharing sharing)
{
    try {
        executeOnHandle(handle, "PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;");
    } catch (const AppError&) {
        throw AppError(openFailure(file, handle));
    }
    if (sharing == Sharing::WriteAheadLog) {
        // Should another program hold the file in its rollback journal just now, the file stays
        // in it for this session: safe, only less shared.
        journalMode(handle, "PRAGMA journal_mode=WAL");
        return;
    }
    if (sharing == Sharing::Exclusive) {
        // A log left in the file's header goes: the file is this session's alone.
        if (journalMode(handle, "PRAGMA journal_mode=DELETE") != "delete")
            throw AppError(openFailure(file, handle));
        return;
    }
    if (sharing == Sharing::RollbackJournal && journalMode(handle, "PRAGMA journal_mode=DELETE") != "delete")
        throw AppError(QStringLiteral("不能打开数据库文件 %1：它在网络共享文件夹上，而存放它的电脑上的程序正以只适合本机的方式"
                                      "使用它。请先关闭那台电脑上打开这个数据文件夹的程序，再试一次。")
                           .arg(shownName(file)));
}

void refuseTooShortFile(const QString& file)
{
    const QFileInfo info(file);
    if (!info.exists() || !info.isFile())
        return;
    if (info.size() == 0)
        throw AppError(QStringLiteral("不能打开数据库文件 %1：文件是空的，不是数据库").arg(shownName(file)));
    if (info.size() < SmallestDatabaseSize)
        throw AppError(QStringLiteral("不能打开数据库文件 %1：文件只有 %2 字节，不是数据库")
                           .arg(shownName(file))
                           .arg(info.size()));
}

} // namespace

void keyDatabase(sqlite3* handle, const QString& password)
{
    if (password.isEmpty())
        return;
    const QByteArray key = password.toUtf8();
    if (sqlite3_key(handle, key.constData(), int(key.size())) != SQLITE_OK)
        throwEngineError(handle);
}

// Opens and keys the file, then reads it once; the handle and whether the read succeeded.
std::pair<SqliteHandle, bool> openAndRead(const QString& file, const QByteArray& name, int flags,
                                          const QString& password, Sharing sharing)
{
    sqlite3* raw = nullptr;
    const int result = sqlite3_open_v2(name.constData(), &raw, flags, nullptr);
    SqliteHandle handle(raw);
    if (result != SQLITE_OK)
        throw AppError(openFailure(file, handle.get()));
    // Before the first read: another program's write lock is waited for, not failed at.
    sqlite3_busy_timeout(handle.get(), BusyWaitMilliseconds);
    keyDatabase(handle.get(), password);
    // Before the first read, which then takes the lock for good: a write-ahead file opened so needs
    // no shared memory beside it. Only this file: a file attached later is shared as usual.
    if (sharing == Sharing::Exclusive)
        executeOnHandle(handle.get(), "PRAGMA main.locking_mode=EXCLUSIVE");
    // The first read decrypts page 1 and checks the header against the file's length: a wrong key,
    // a foreign file and a truncated database show here, before anything could write to them.
    const bool read =
        sqlite3_exec(handle.get(), "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr) == SQLITE_OK;
    return {std::move(handle), read};
}

SqliteHandle openExistingDatabase(const QString& file, const QString& password, bool exclusive)
{
    refuseTooShortFile(file);

    const Sharing sharing = sharingFor(file, exclusive);
    // Names given as URIs are understood, also in ATTACH; a plain path stays a plain path.
    const int flags =
        (sharing == Sharing::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_URI;
    auto [handle, read] = openAndRead(file, QFile::encodeName(QFileInfo(file).absoluteFilePath()), flags, password, sharing);
    if (!read && sharing == Sharing::ReadOnly && (sqlite3_errcode(handle.get()) & 0xff) == SQLITE_CANTOPEN) {
        std::tie(handle, read) = openAndRead(file, immutableName(file), flags, password, sharing);
    }
    if (!read)
        throw AppError(openFailure(file, handle.get()));
    applySessionSettings(file, handle.get(), sharing);
    return handle;
}

QStringList readOnlyAttachNames(const QString& file)
{
    QStringList names{QString::fromUtf8(uriName(file) + "?mode=ro")};
    if (sharingFor(file) == Sharing::ReadOnly)
        names << QString::fromUtf8(immutableName(file));
    return names;
}

} // namespace dorvex::db
