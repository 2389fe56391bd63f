#pragma once

#include <QString>

class QFileDevice;

namespace dorvex {

// Why a file could not be read or written, in words a clerk reads: the system's own text is
// English, so it is kept only in brackets after ours.
QString fileErrorText(const QFileDevice& file);

// The same for a failure the system reported by its error number (errno).
QString systemErrorText(int errorNumber);

} // namespace dorvex
