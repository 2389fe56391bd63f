#pragma once

#include <sys/resource.h>

namespace dorvex::test {

// A disk that fills up after `bytes` bytes of any one file, for this process as long as it lives:
// writes past that offset fail as on a full disk instead of stopping the process. Needs no
// privilege and leaves the real disk alone.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

} // namespace dorvex::test
