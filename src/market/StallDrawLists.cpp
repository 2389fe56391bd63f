/*
 * Moves entries from one draw list to the end of the other, either the highlighted rows or every
 * entry at once, working on the caller's lists in place.
 */
#include "market/StallDrawLists.h"

#include <algorithm>

namespace dorvex::market {

int moveDrawEntries(QStringList& from, QStringList& to, QList<int> highlighted)
{
    std::sort(highlighted.begin(), highlighted.end());
    // Duplicate and out-of-range rows are dropped, so each row is taken at most once.
    highlighted.erase(std::unique(highlighted.begin(), highlighted.end()), highlighted.end());
    highlighted.removeIf([&from](int row) { return row < 0 || row >= from.size(); });
    if (highlighted.isEmpty())
        return -1;
    for (auto row = highlighted.crbegin(); row != highlighted.crend(); ++row)
        to.append(from.takeAt(*row));
    if (from.isEmpty())
        return -1;
    return std::min(highlighted.first(), int(from.size()) - 1);
}

void moveAllDrawEntries(QStringList& from, QStringList& to)
{
    to.append(from);
    from.clear();
}

} // namespace dorvex::market
