#pragma once

#include "reports/CutCells.h"
#include "reports/ExportRows.h"

class QIODevice;

namespace dorvex::reports {

// The most rows an Excel 4.0 worksheet holds, the heading row included.
constexpr qsizetype Biff4RowLimit = 16384;
// The most bytes a text cell holds.
constexpr qsizetype Biff4TextByteLimit = 255;

// An Excel 4.0 worksheet (BIFF4): the headings in the first row, then the rows. Number cells
// hold numbers in the column's number picture, everything else text as the grid shows it,
// in the Chinese code page (936); a text longer than Biff4TextByteLimit bytes, the format's
// limit, is cut there and its cell added to `cuts`. More rows than Biff4RowLimit, or more than
// 256 columns, are refused with an AppError before anything is written. Returns false when the
// progress callback cancels.
bool writeBiff4(const ExportRows& rows, QIODevice& device, CutCells& cuts,
                const ExportProgress& progress = {});

} // namespace dorvex::reports
