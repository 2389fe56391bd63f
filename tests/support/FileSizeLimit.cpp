#include "support/FileSizeLimit.h"

#include <csignal>
#include <gtest/gtest.h>

namespace dorvex::test {

FileSizeLimit::FileSizeLimit(long bytes)
{
    // Ignored, the signal a write past the limit raises becomes the write's error.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limited = previous_;
    limited.rlim_cur = rlim_t(bytes);
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
}

} // namespace dorvex::test
