// The key functions are declared only for builds with the codec, which SQLCipher is.
#define SQLITE_HAS_CODEC 1

#include "platform/db/SqliteFile.h"

#include "platform/db/SqliteError.h"
#include "platform/error/AppError.h"

#include <QFile>
#include <QFileInfo>

namespace dorvex::db {

namespace {

// Durability and sharing: a rollback journal (atomic across attached files), full syncs, the
// declared relations enforced, and a wait instead of an immediate failure while another
// process holds the file.
void applySessionSettings(sqlite3* handle)
{
    executeOnHandle(handle, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;");
    sqlite3_busy_timeout(handle, 10000);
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
    const QFileInfo info(file);
    if (info.exists() && info.isFile() && info.size() == 0)
        throw AppError(QStringLiteral("文件不是数据库（文件是空的）：%1").arg(file));

    sqlite3* raw = nullptr;
    const int result =
        sqlite3_open_v2(QFile::encodeName(file).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    SqliteHandle handle(raw);
    if (result != SQLITE_OK)
        throw AppError(QStringLiteral("%1：%2").arg(engineMessage(handle.get()), file));

    keyDatabase(handle.get(), password);
    // The first read decrypts page 1: here a wrong key or a foreign file shows.
    executeOnHandle(handle.get(), "SELECT count(*) FROM sqlite_master;");
    applySessionSettings(handle.get());
    return handle;
}

} // namespace dorvex::db
