/*
 * Maps a grid's display rows to data set rows, counting one extra row in Insert state for the new
 * record.
 */
#include "platform/ui/DisplayRows.h"

#include "platform/db/DataSet.h"

namespace dorvex::ui {

using State = db::DataSet::State;

int displayRowCount(const db::DataSet& dataSet)
{
    if (!dataSet.isActive())
        return 0;
    return dataSet.rowsRead() + (dataSet.state() == State::Insert ? 1 : 0);
}

int currentDisplayRow(const db::DataSet& dataSet)
{
    return dataSet.isActive() ? dataSet.recNo() - 1 : -1;
}

int dataSetRowAt(const db::DataSet& dataSet, int displayRow)
{
    if (dataSet.state() != State::Insert)
        return displayRow;
    // Example: inserting at recNo 3 makes display row 2 the new record, and display row 3 then
    // shows data set row 2.
    const int inserted = dataSet.recNo() - 1;
    if (displayRow == inserted)
        return -1;
    return displayRow < inserted ? displayRow : displayRow - 1;
}

} // namespace dorvex::ui
