/*
 * Moves entries between two string lists and returns the row to select in the source list
 * afterwards, or -1 when that list is empty.
 */
#include "reports/FieldListMoves.h"

#include <algorithm>

namespace dorvex::reports {

namespace {

int entryToSelect(const QStringList& from, int remembered)
{
    if (from.isEmpty())
        return -1;
    if (remembered < 0)
        return 0;
    // Selects the entry now at the lowest moved row, or the last entry when that row is past the
    // end.
    return std::min(remembered, int(from.size()) - 1);
}

} // namespace

int moveSelectedEntries(QStringList& from, const QList<int>& selected, QStringList& to)
{
    const int remembered = selected.isEmpty() ? -1 : *std::min_element(selected.begin(), selected.end());
    // Walking from the end keeps lower indexes valid while takeAt removes entries; the moved
    // entries arrive in to in reverse order.
    for (int i = int(from.size()) - 1; i >= 0; --i) {
        if (selected.contains(i))
            to.append(from.takeAt(i));
    }
    return entryToSelect(from, remembered);
}

int moveAllEntries(QStringList& from, QStringList& to)
{
    to.append(from);
    from.clear();
    return entryToSelect(from, 0);
}

} // namespace dorvex::reports
