/*
 * Creates the claim file exclusively and holds an exclusive flock on it for the claim's life;
 * abandonedTemporaryFile() probes the same lock to tell a live writer's file from a dead run's.
 */
#include "app/TemporaryFileClaim.h"

#include "platform/error/AppError.h"
#include "platform/error/FileErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace dorvex {

// O_EXCL makes an existing file an error, even an abandoned one, so such a file must be removed
// before the claim.
TemporaryFileClaim::TemporaryFileClaim(const QString& file)
    : handle_(::open(QFile::encodeName(file).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644))
{
    if (handle_ < 0 || ::flock(handle_, LOCK_EX | LOCK_NB) != 0) {
        // errno is saved before close() can change it.
        const int reason = errno;
        if (handle_ >= 0)
            ::close(handle_);
        throw AppError(QStringLiteral("无法在 %1 中写入文件：%2")
                           .arg(QDir::toNativeSeparators(QFileInfo(file).path()), systemErrorText(reason)));
    }
}

TemporaryFileClaim::~TemporaryFileClaim()
{
    ::close(handle_);
}

bool abandonedTemporaryFile(const QString& file)
{
    const int handle = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (handle < 0)
        return true; // already gone, or a companion whose database is gone
    // Closing the descriptor drops the probe's own lock at once, so the probe never holds the
    // file.
    const bool free = ::flock(handle, LOCK_EX | LOCK_NB) == 0;
    ::close(handle);
    return free;
}

} // namespace dorvex
