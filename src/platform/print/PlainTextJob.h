#pragma once

#include "platform/print/PrintJob.h"
#include <QStringList>

namespace dorvex::print {

// A job that prints plain text as it stands, line by line, below the title (centred, in bold)
// and the heading lines, running on over as many pages as it needs. "\r\n" and "\n" both end
// a line.
PrintJob plainTextPrintJob(const QString& title, const QString& text, const QStringList& headingLines = {});

} // namespace dorvex::print
