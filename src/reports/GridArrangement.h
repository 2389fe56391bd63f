#pragma once

#include "reports/ExportRows.h"

#include <QList>
#include <QString>
#include <memory>
#include <vector>

namespace dorvex::reports {

struct SortColumn
{
    int column = 0;
    bool descending = false;

    bool operator==(const SortColumn&) const = default;
};

// The sort after a click on a column's heading: the column alone, or added to the sort
// (addToSort); a column already sorted on turns its direction.
QList<SortColumn> SortAfterHeadingClick(QList<SortColumn> sorts, int column, bool addToSort);

// A group of the query grid: the rows order()[first .. first+count-1] that share the value of
// the grouping column of their level (and of the levels above).
struct RowGroup
{
    int level = 0;
    QString value;
    qsizetype first = 0;
    qsizetype count = 0;
    int parent = -1;           // index in groups(); -1 for a top group
    int positionInParent = 0;  // among the parent's child groups (or the top groups)
    std::vector<int> children; // child groups; empty at the deepest level
};

// How the query grid arranges the rows of its source: ordered by the grouping columns first,
// then by the sort columns, each ascending or descending, ties kept in the source's order; and
// cut into nested groups by the grouping columns. Numbers compare as numbers, everything else
// by the text shown (the short date "2005.03.08" orders as dates do); an empty value comes
// first. The values of a column are read from the source once and kept until reload().
class GridArrangement
{
public:
    explicit GridArrangement(const ExportRows& source);
    ~GridArrangement();

    // Reads the source anew the next time a column's values are needed.
    void reload();
    void arrange(const QList<int>& groupColumns, const QList<SortColumn>& sortColumns);

    const QList<int>& groupColumns() const { return groupColumns_; }
    const QList<SortColumn>& sortColumns() const { return sortColumns_; }
    // Source rows in display order.
    const std::vector<qsizetype>& order() const { return order_; }
    const std::vector<RowGroup>& groups() const { return groups_; }
    const std::vector<int>& topGroups() const { return topGroups_; }

private:
    class ColumnKeys;
    const ColumnKeys& keys(int column);

    const ExportRows& source_;
    std::vector<std::unique_ptr<ColumnKeys>> keys_;
    QList<int> groupColumns_;
    QList<SortColumn> sortColumns_;
    std::vector<qsizetype> order_;
    std::vector<RowGroup> groups_;
    std::vector<int> topGroups_;
};

} // namespace dorvex::reports
