#include "platform/error/FileSizeLimit.h"

#include <csignal>

namespace dorvex {

void failWritesPastTheFileSizeLimit()
{
    // Ignored, the signal leaves the write to fail with EFBIG.
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace dorvex
