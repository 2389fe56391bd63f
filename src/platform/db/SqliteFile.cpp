// The key functions are declared only for builds with the codec, which SQLCipher is.
#define SQLITE_HAS_CODEC 1

#include "platform/db/SqliteFile.h"

#include "platform/db/SqliteError.h"
#include "platform/error/AppError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace dorvex::db {

namespace {

// How long an open waits for another program's write lock before giving up.
constexpr int BusyWaitMilliseconds = 10000;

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
    default:
        reason = QStringLiteral("数据库引擎报告错误");
        break;
    }
    return QStringLiteral("不能打开数据库文件 %1：%2（%3）").arg(shownName(file), reason, engineText);
}

// Durability and integrity: a rollback journal (atomic across attached files), full syncs, the
// declared relations enforced.
void applySessionSettings(sqlite3* handle)
{
    executeOnHandle(handle, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;");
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

SqliteHandle openExistingDatabase(const QString& file, const QString& password)
{
    refuseTooShortFile(file);

    sqlite3* raw = nullptr;
    const int result =
        sqlite3_open_v2(QFile::encodeName(file).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    SqliteHandle handle(raw);
    if (result != SQLITE_OK)
        throw AppError(openFailure(file, handle.get()));
    // Before the first read: another program's write lock is waited for, not failed at.
    sqlite3_busy_timeout(handle.get(), BusyWaitMilliseconds);

    keyDatabase(handle.get(), password);
    // The first read decrypts page 1 and checks the header against the file's length: a wrong key,
    // a foreign file and a truncated database show here, before anything could write to them.
    if (sqlite3_exec(handle.get(), "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr) !=
        SQLITE_OK)
        throw AppError(openFailure(file, handle.get()));
    try {
        applySessionSettings(handle.get());
    } catch (const AppError&) {
        throw AppError(openFailure(file, handle.get()));
    }
    return handle;
}

} // namespace dorvex::db
