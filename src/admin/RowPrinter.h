#pragma once

#include <QString>

namespace dorvex::db {
class DataSet;
}

namespace dorvex::admin {

// The rows of an open data set as tab-separated lines under a heading line of field names.
// Values are written as Field::asString gives them (dates YYYY-MM-DD, NULL as nothing); a
// tab or line break inside a value becomes a space so that every row stays one line.
QString tabSeparatedRows(db::DataSet& dataSet);

} // namespace dorvex::admin
