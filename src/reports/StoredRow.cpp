/*
 * Reads one data set row at a time into a cache of cells or values, so that asking for its fields
 * one by one costs one fetch per row.
 */
#include "reports/StoredRow.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"

namespace dorvex::reports {

void StoredRow::read(qsizetype row)
{
    if (row == row_)
        return;
    // cellsAt tells whether the row has stored cells; when it has none, its values are read
    // instead.
    stored_ = dataSet_.cellsAt(int(row), cells_);
    if (!stored_)
        dataSet_.valuesAt(int(row), values_);
    row_ = row;
}

const db::Cell* StoredRow::cell(int field) const
{
    return stored_ && field >= 0 && std::size_t(field) < cells_.size() ? &cells_[std::size_t(field)] : nullptr;
}

QString StoredRow::displayText(int field) const
{
    const db::Field* shown = dataSet_.field(field);
    if (stored_) {
        const db::Cell* stored = cell(field);
        return stored ? shown->displayTextOf(*stored) : QString();
    }
    return shown->displayTextOf(value(field));
}

} // namespace dorvex::reports
