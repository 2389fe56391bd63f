/*
 * Builds the column-to-field list for a chosen pick-list row: entry i of the comma-separated list
 * names the field for column i, and an empty or NULL entry, in any case, skips that column.
 */
#include "dictionary/PickListAssignment.h"

#include "app/TextHelpers.h"

namespace dorvex {

QList<PickListTarget> pickListTargets(const QString& assignList, int columnCount)
{
    QList<PickListTarget> targets;
    for (int column = 0; column < columnCount; ++column) {
        const QString field = DelimitedItem(assignList, QStringLiteral(","), column).trimmed().toUpper();
        if (!field.isEmpty() && field != QStringLiteral("NULL"))
            targets.append({column, field});
    }
    return targets;
}

} // namespace dorvex
