#pragma once

#include "platform/db/RowTable.h"

#include <QStringList>
#include <vector>

namespace dorvex::db {

class DataSet;

struct SortKey
{
    int field = 0;
    bool descending = false;
};

// "A", "B DESC": the fields of an open data set to sort by. Throws AppError naming a
// field the data set lacks.
std::vector<SortKey> sortKeys(const DataSet& dataSet, const QStringList& fieldSpecs);
// Stable: rows equal on every key keep their order.
void sortSlots(std::vector<quint32>& order, const RowTable& rows, const std::vector<SortKey>& keys);

} // namespace dorvex::db
