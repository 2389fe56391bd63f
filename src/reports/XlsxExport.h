#pragma once

#include "reports/CutCells.h"
#include "reports/ExportRows.h"

class QIODevice;

namespace dorvex::reports {

// The most characters a cell of a workbook holds.
constexpr qsizetype XlsxTextLimit = 32767;

// An Excel workbook (.xlsx) of one worksheet: the headings in bold in the first row, then the
// rows; number cells hold numbers in the column's number picture, everything else text as the
// grid shows it (inline, so that no table of all texts is held), a text longer than
// XlsxTextLimit cut there and its cell added to `cuts`. Rows are streamed into the package, so
// memory stays flat however many there are. Throws AppError on failure. Returns
// false when the progress callback cancels (the caller drops what was begun).
bool writeXlsx(const ExportRows& rows, QIODevice& device, CutCells& cuts,
               const ExportProgress& progress = {});

} // namespace dorvex::reports
