#pragma once

#include "reports/ExportRows.h"

#include <QList>
#include <QString>

namespace dorvex::reports {

enum class ExportFormat { Excel4, Xlsx, Html, Xml, Text };

// The format a file name asks for by its extension, in any case: .xls, .xlsx, .htm or .html,
// .xml, .txt. Another extension is refused with an AppError naming the ones there are.
ExportFormat exportFormatOf(const QString& fileName);

// The format of a file chosen under an entry that offers these formats (the first its default):
// the offered one the name's extension names, else the first, whatever other extension the
// name has.
ExportFormat offeredExportFormat(const QList<ExportFormat>& offered, const QString& fileName);

// Writes all rows to the file in the format. The file is written under a temporary name in its
// folder and takes its name only when complete, so a failure or a cancel leaves no file and an
// older file of that name as it was. Returns false when the progress callback cancelled.
// Failures throw AppError naming the file. A spreadsheet cuts a text past its cell limit; the
// cells cut are told in `notice` once the file is written (empty when none was).
bool exportToFile(const ExportRows& rows, const QString& fileName, ExportFormat format,
                  const ExportProgress& progress = {}, QString* notice = nullptr);

} // namespace dorvex::reports
