#pragma once

#include "platform/print/PrintJob.h"

namespace dorvex::print {

// A job that prints plain text as it stands, line by line, running on over as many pages as
// it needs. "\r\n" and "\n" both end a line.
PrintJob plainTextPrintJob(const QString& title, const QString& text);

} // namespace dorvex::print
