#pragma once

#include <QList>
#include <QString>

namespace dorvex {

// Which record field receives which column of a chosen pick-list row. The assignment list
// names one field per column, comma separated; "NULL" or an empty entry skips that column.
// A list shorter than the row sends every extra column to its last entry (the rightmost
// column wins there).
struct PickListTarget
{
    int column;
    QString field; // upper case, trimmed
};

QList<PickListTarget> pickListTargets(const QString& assignList, int columnCount);

} // namespace dorvex
