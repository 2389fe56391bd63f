#pragma once

#include <QString>

namespace dorvex {

// The temporary file of a long write (an extraction, a backup), created and locked at once and
// locked for as long as the claim lives: the lock is how a later run tells a killed one's file,
// which it may remove, from one still being written. The system drops the lock however the
// program ends. Throws AppError when the file cannot be made (it exists, the folder is read-only
// or full).
class TemporaryFileClaim
{
public:
    explicit TemporaryFileClaim(const QString& file);
    ~TemporaryFileClaim();
    TemporaryFileClaim(const TemporaryFileClaim&) = delete;
    TemporaryFileClaim& operator=(const TemporaryFileClaim&) = delete;

private:
    int handle_;
};

// Whether no running claim holds the file: true when its lock can be taken, or it is gone.
bool abandonedTemporaryFile(const QString& file);

} // namespace dorvex
