#pragma once

namespace dorvex {

// Makes a write past the process's file size limit (ulimit -f) fail like a write to a full disk,
// which every writer already reports and recovers from, instead of ending the program at once
// with the file half written and the user's typed values gone. Called once at start-up.
void failWritesPastTheFileSizeLimit();

} // namespace dorvex
