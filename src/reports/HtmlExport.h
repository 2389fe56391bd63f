#pragma once

#include "reports/ExportRows.h"

class QIODevice;

namespace dorvex::reports {

// An HTML page in UTF-8 (declared by a meta charset), also well-formed XML, holding the rows as
// one table: a heading
// row of <th> cells, then one <tr> per row; number cells are right-aligned; line breaks inside
// a value show as breaks. Returns false when the progress callback cancels.
bool writeHtml(const ExportRows& rows, QIODevice& device, const ExportProgress& progress = {});

} // namespace dorvex::reports
