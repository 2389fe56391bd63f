#pragma once

#include <QString>

namespace dorvex::db {
class DataSet;
}

namespace dorvex::admin {

// The rows of an open data set as tab-separated lines under a heading line of field names.
// Dates are written YYYY-MM-DD (date-times YYYY-MM-DD HH:MM:SS), NULL as nothing, every other
// value as Field::asString gives it; a tab or line break inside a value becomes a space so
// that every row stays one line.
QString tabSeparatedRows(db::DataSet& dataSet);

} // namespace dorvex::admin
