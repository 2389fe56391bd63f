/*
 * Scans every row by index without moving the cursor and keeps the smallest matching key by plain
 * string comparison. Only then does it locate that key, so a miss leaves the cursor untouched.
 */
#include "dictionary/CatalogueLocate.h"

#include "platform/db/DataSet.h"

#include <optional>

namespace dorvex {

bool LocateFirstByPrefix(db::DataSet& dataSet, const QString& key, const QString& prefix)
{
    const int field = dataSet.fieldByName(key)->index();
    std::optional<QString> first;
    for (int row = 0; row < dataSet.recordCount(); ++row) {
        const QString value = dataSet.valueAt(row, field).toString();
        if (value.startsWith(prefix) && (!first || value < *first))
            first = value;
    }
    return first && dataSet.locate(key, {*first});
}

} // namespace dorvex
