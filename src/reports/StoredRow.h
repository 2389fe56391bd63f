#pragma once

#include "platform/db/RowCodec.h"

#include <QVariantList>
#include <vector>

namespace dorvex::db {
class DataSet;
}

namespace dorvex::reports {

// One row of a data set read whole, for readers that ask for its fields one after another
// (exports, printed reports): as its stored cells, or as its values when it is the row being
// edited, whose values are not stored yet.
class StoredRow
{
public:
    explicit StoredRow(const db::DataSet& dataSet) : dataSet_(dataSet) {}

    // Reads the row unless it is the one read last.
    void read(qsizetype row);
    // Makes the next read read afresh, after the row read last was changed.
    void forget() { row_ = -1; }
    // The field's stored cell; nullptr when the row is read as values (or has no such field).
    const db::Cell* cell(int field) const;
    // The field's value, for a row read as values.
    QVariant value(int field) const { return values_.value(field); }
    // The field's text as grids and printouts show it.
    QString displayText(int field) const;

private:
    const db::DataSet& dataSet_;
    qsizetype row_ = -1;
    bool stored_ = false;
    std::vector<db::Cell> cells_;
    QVariantList values_;
};

} // namespace dorvex::reports
