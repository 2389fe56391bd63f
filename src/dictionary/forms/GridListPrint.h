#pragma once

#include "platform/print/PrintJob.h"

namespace dorvex {

namespace ui {
class DbGrid;
}

// The substitute for "%[Today]" in the page texts: today in the system's short date format.
QString TodayText();

// A print job of what the grid shows: its visible columns under their titles and all its rows,
// below the page title (centred) and the date line ("%[Today]"), with 2 mm margins. The rows are
// read when the job is made, so the grid may change afterwards.
print::PrintJob GridListPrintJob(const ui::DbGrid& grid, const QString& title);

} // namespace dorvex
