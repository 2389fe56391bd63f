#pragma once

#include "platform/print/PrintJob.h"

namespace dorvex {

namespace ui {
class DbGrid;
}

// A print job of what the grid shows: its visible columns under their titles and all its rows,
// below the page title and the date line ("%[Today]"). The rows are read when the job is made,
// so the grid may change afterwards.
print::PrintJob GridListPrintJob(const ui::DbGrid& grid, const QString& title);

} // namespace dorvex
