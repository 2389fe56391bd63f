#pragma once

#include "reports/ExportRows.h"

class QIODevice;

namespace dorvex::reports {

// An XML document in UTF-8 of this simple layout:
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <rows>
//     <row>
//       <field name="摊位编号">A7</field>
//       <field name="月租金" number="300.5">300.50</field>
//       <field name="备注"/>
//     </row>
//   </rows>
//
// One <row> per row, one <field> per column in column order, named by the column's heading.
// The content is the text the grid shows; a number column with a value also carries the value in
// the attribute "number" (a plain decimal, "." as point). An empty value gives an empty element.
// Returns false when the progress callback cancels.
bool writeXml(const ExportRows& rows, QIODevice& device, const ExportProgress& progress = {});

} // namespace dorvex::reports
