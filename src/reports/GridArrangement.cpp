/*
 * Orders the rows of an ExportRows source for the query grid and cuts them into nested groups.
 * Column values are read lazily: keys() builds one ColumnKeys per column on first use and caches
 * it in keys_ until reload() empties the cache. arrange() lists the criteria (grouping columns
 * first, then the other sort columns), stable-sorts a permutation of row indices by them, then
 * walks that order and cuts runs of equal text into RowGroup entries linked by parent and child
 * indices. The constructor arranges with no columns, so order() starts as the source order with no
 * groups. source_ is a reference, so the source must outlive the arrangement.
 */
#include "reports/GridArrangement.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace dorvex::reports {

// The values of one column, read once: numbers for a number column, and for every column its
// distinct shown texts with each row's place among them. Texts are ordered once, among the
// distinct ones, so that sorting and cutting compare whole numbers.
class GridArrangement::ColumnKeys
{
public:
    // Reads every row of the column once. Distinct texts get ids in order of first appearance, and
    // ranks are computed once over the distinct texts only.
    ColumnKeys(const ExportRows& source, int column)
        : numeric_(db::isNumericKind(source.columns().at(column).kind))
    {
        const qsizetype count = source.rowCount();
        ids_.resize(std::size_t(count));
        if (numeric_)
            numbers_.resize(std::size_t(count));
        QHash<QString, int> known;
        for (qsizetype row = 0; row < count; ++row) {
            ExportCell cell = source.columnCell(row, column);
            // A missing number becomes minus infinity, so it compares below every number and an
            // empty value sorts first when ascending.
            if (numeric_)
                numbers_[std::size_t(row)] = cell.number.value_or(-std::numeric_limits<double>::infinity());
            // Example: texts "b", "a", "b" give ids 0, 1, 0 and texts_ {"b", "a"}.
            auto found = known.constFind(cell.text);
            if (found == known.constEnd()) {
                found = known.insert(cell.text, int(texts_.size()));
                texts_.push_back(std::move(cell.text));
            }
            ids_[std::size_t(row)] = *found;
        }
        // Each text's rank in text order, for the columns that sort by text.
        std::vector<int> byText(texts_.size());
        std::iota(byText.begin(), byText.end(), 0);
        // Continuing the example: byText becomes {1, 0}, so ranks_[1] = 0 and ranks_[0] = 1, and
        // comparing two rows compares two ints instead of two strings.
        std::sort(byText.begin(), byText.end(),
                  [this](int a, int b) { return texts_[std::size_t(a)] < texts_[std::size_t(b)]; });
        ranks_.resize(texts_.size());
        for (std::size_t rank = 0; rank < byText.size(); ++rank)
            ranks_[std::size_t(byText[rank])] = int(rank);
    }

    // Returns -1, 0 or 1. A 0 lets the next criterion decide, so equal values never settle the
    // order alone.
    int compare(qsizetype a, qsizetype b) const
    {
        if (numeric_) {
            const double x = numbers_[std::size_t(a)];
            const double y = numbers_[std::size_t(b)];
            return x < y ? -1 : (y < x ? 1 : 0);
        }
        const int x = ranks_[std::size_t(ids_[std::size_t(a)])];
        const int y = ranks_[std::size_t(ids_[std::size_t(b)])];
        return x < y ? -1 : (y < x ? 1 : 0);
    }

    // Compares text ids even in a number column, so grouping cuts on the shown text, not on the
    // number.
    bool sameText(qsizetype a, qsizetype b) const { return ids_[std::size_t(a)] == ids_[std::size_t(b)]; }
    const QString& text(qsizetype row) const { return texts_[std::size_t(ids_[std::size_t(row)])]; }

private:
    bool numeric_;
    std::vector<double> numbers_;
    // Per row: an index into texts_. ranks_ is indexed by that id, not by row.
    std::vector<int> ids_;
    std::vector<QString> texts_;
    std::vector<int> ranks_;
};

// descending is true only when the column is already sorted ascending; a new column or a
// descending one gives ascending. Example: {(2,asc)} clicked on 2 with addToSort gives {(2,desc)};
// clicked on 3 with addToSort gives {(2,asc),(3,asc)}; clicked on 3 without it gives {(3,asc)}.
QList<SortColumn> SortAfterHeadingClick(QList<SortColumn> sorts, int column, bool addToSort)
{
    const auto existing =
        std::find_if(sorts.begin(), sorts.end(), [column](const SortColumn& s) { return s.column == column; });
    const bool descending = existing != sorts.end() && !existing->descending;
    if (!addToSort)
        return {{column, descending}};
    // An existing column keeps its place in the sort and only changes direction.
    if (existing != sorts.end())
        existing->descending = descending;
    else
        sorts.append({column, false});
    return sorts;
}

GridArrangement::GridArrangement(const ExportRows& source) : source_(source)
{
    // No criteria and no grouping: order() is 0..rowCount-1 and there are no groups.
    arrange({}, {});
}

GridArrangement::~GridArrangement() = default;

void GridArrangement::reload()
{
    // order() and groups() keep their current contents until arrange() runs again and rereads the
    // source.
    keys_.clear();
}

const GridArrangement::ColumnKeys& GridArrangement::keys(int column)
{
    // Grows the cache to cover the column and builds its keys only on first use.
    if (keys_.size() < std::size_t(column + 1))
        keys_.resize(std::size_t(column + 1));
    if (!keys_[std::size_t(column)])
        keys_[std::size_t(column)] = std::make_unique<ColumnKeys>(source_, column);
    return *keys_[std::size_t(column)];
}

void GridArrangement::arrange(const QList<int>& groupColumns, const QList<SortColumn>& sortColumns)
{
    groupColumns_ = groupColumns;
    sortColumns_ = sortColumns;

    // Grouping columns lead, in the direction the sort gives them if it names them.
    std::vector<std::pair<const ColumnKeys*, bool>> criteria;
    for (const int column : groupColumns) {
        const auto sorted = std::find_if(sortColumns.begin(), sortColumns.end(),
                                         [column](const SortColumn& s) { return s.column == column; });
        // A grouping column is descending only if the sort names it as descending; otherwise it
        // sorts ascending.
        criteria.emplace_back(&keys(column), sorted != sortColumns.end() && sorted->descending);
    }
    for (const SortColumn& sort : sortColumns) {
        // A sort column that is also a grouping column already leads, so it is not added twice.
        if (!groupColumns.contains(sort.column))
            criteria.emplace_back(&keys(sort.column), sort.descending);
    }

    order_.resize(std::size_t(source_.rowCount()));
    std::iota(order_.begin(), order_.end(), qsizetype(0));
    if (!criteria.empty()) {
        // stable_sort keeps rows that tie on every criterion in source order.
        std::stable_sort(order_.begin(), order_.end(), [&criteria](qsizetype a, qsizetype b) {
            for (const auto& [keys, descending] : criteria) {
                const int result = keys->compare(a, b);
                if (result != 0)
                    return descending ? result > 0 : result < 0;
            }
            // A full tie must return false to keep a strict weak ordering.
            return false;
        });
    }

    groups_.clear();
    topGroups_.clear();
    // Cuts the range [first, end) at changes of the level's column, level by level.
    const auto cut = [this, &groupColumns](auto& self, int level, qsizetype first, qsizetype end, int parent) -> void {
        const ColumnKeys& column = keys(groupColumns.at(level));
        for (qsizetype start = first; start < end;) {
            qsizetype stop = start + 1;
            while (stop < end && column.sameText(order_[std::size_t(stop)], order_[std::size_t(start)]))
                ++stop;
            // The new group's index is taken before it is pushed, so it is the index its siblings
            // list and its children's parent field refer to.
            const int index = int(groups_.size());
            std::vector<int>& siblings = parent < 0 ? topGroups_ : groups_[std::size_t(parent)].children;
            RowGroup group;
            group.level = level;
            group.value = column.text(order_[std::size_t(start)]);
            group.first = start;
            group.count = stop - start;
            group.parent = parent;
            group.positionInParent = int(siblings.size());
            // Must come before groups_.push_back: siblings may be a vector inside groups_, and
            // growing groups_ can move it.
            siblings.push_back(index);
            groups_.push_back(std::move(group));
            // Each child is cut only inside its parent's range. Groups at the deepest level keep
            // empty children.
            if (level + 1 < groupColumns.size())
                self(self, level + 1, start, stop, index);
            start = stop;
        }
    };
    if (!groupColumns.isEmpty())
        cut(cut, 0, 0, qsizetype(order_.size()), -1);
}

} // namespace dorvex::reports
