#pragma once

#include "platform/db/FieldKind.h"

#include <QString>

namespace dorvex::db {
class DataSet;
}

namespace dorvex::admin {

// The rows of an open data set as tab-separated lines under a heading line of field names.
// Dates are written YYYY-MM-DD (date-times YYYY-MM-DD HH:MM:SS), NULL as nothing, every other
// value as Field::asString gives it; a tab or line break inside a value becomes a space so
// that every row stays one line. With withKinds a second heading line gives each field's kind
// (kindName).
QString tabSeparatedRows(db::DataSet& dataSet, bool withKinds = false);

// text, memo, integer, float, money, date, datetime, boolean or blob; a column whose kind
// nothing tells (no origin, only NULL values) is shown as text, as grids show it.
QString kindName(db::FieldKind kind);

} // namespace dorvex::admin
