#pragma once

#include <QString>

namespace dorvex {

namespace db {
class DataSet;
}

// Makes current the row whose `key` comes first, in the order of the keys, among those that
// begin with `prefix` (exact case), whatever order the data set shows its rows in; returns false
// and leaves the cursor where it was when no key begins with it. An empty prefix finds the first key.
bool LocateFirstByPrefix(db::DataSet& dataSet, const QString& key, const QString& prefix);

} // namespace dorvex
