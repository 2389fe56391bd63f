#pragma once

#include "reports/ExportRows.h"

namespace dorvex::reports {

// An Excel workbook (.xlsx) of one worksheet: the headings in bold in the first row, then the
// rows; number cells hold numbers in the column's number picture, everything else text as the
// grid shows it. Rows are streamed, so memory stays flat however many there are. Writes the file
// at `path` itself; throws AppError on failure. Returns false when the progress callback
// cancels (the caller removes what was begun).
bool writeXlsx(const ExportRows& rows, const QString& path, const ExportProgress& progress = {});

} // namespace dorvex::reports
