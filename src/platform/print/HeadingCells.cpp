#include "platform/print/HeadingCells.h"

#include <algorithm>

namespace dorvex::print {

namespace {

QList<QStringList> levelsOf(const QStringList& headings)
{
    QList<QStringList> parts;
    for (const QString& heading : headings)
        parts.append(heading.split(QLatin1Char('|')));
    return parts;
}

// Whether two headings begin with the same levels down to `level`, both go that deep, and
// both end there or both go on (a cell ending there reaches down to the last level).
bool shareDownTo(const QStringList& a, const QStringList& b, int level)
{
    if (a.size() <= level || b.size() <= level || (a.size() == level + 1) != (b.size() == level + 1))
        return false;
    for (int i = 0; i <= level; ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

} // namespace

int headingLevels(const QStringList& headings)
{
    int levels = 1;
    for (const QString& heading : headings)
        levels = std::max(levels, int(heading.count(QLatin1Char('|'))) + 1);
    return levels;
}

QList<HeadingCell> headingCells(const QStringList& headings)
{
    const QList<QStringList> parts = levelsOf(headings);
    const int levels = headingLevels(headings);
    QList<HeadingCell> cells;
    for (int level = 0; level < levels; ++level) {
        for (int column = 0; column < parts.size();) {
            const QStringList& own = parts[column];
            if (own.size() <= level) { // covered by its last level above
                ++column;
                continue;
            }
            int last = column;
            while (last + 1 < parts.size() && shareDownTo(own, parts[last + 1], level))
                ++last;
            const bool lastLevelOfHeading = own.size() == level + 1;
            cells.append({own[level], level, lastLevelOfHeading ? levels - level : 1, column, last});
            column = last + 1;
        }
    }
    return cells;
}

} // namespace dorvex::print
