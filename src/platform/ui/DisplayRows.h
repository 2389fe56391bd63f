#pragma once

namespace dorvex::db {
class DataSet;
}

namespace dorvex::ui {

// The rows a grid shows for a data set: its visible rows (those read so far while the rest
// is read in the background), and while a record is being inserted, that record at its place.
int displayRowCount(const db::DataSet& dataSet);
// The displayed row of the current record; -1 when there is none.
int currentDisplayRow(const db::DataSet& dataSet);
// The data set row (for DataSet::valueAt) shown at displayRow; -1 for the record being
// inserted.
int dataSetRowAt(const db::DataSet& dataSet, int displayRow);

} // namespace dorvex::ui
