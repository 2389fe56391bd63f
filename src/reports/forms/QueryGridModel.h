#pragma once

#include "reports/ExportRows.h"
#include "reports/GridArrangement.h"

#include <QAbstractItemModel>

namespace dorvex {

// The query grid's rows as a tree: without grouping one level of data rows; with grouping the
// groups of each level, under the deepest ones their data rows, and as the last child of every
// group a footer with its count under the first column. Data rows and footers have no children,
// so that expanding everything stays linear.
class QueryGridModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum class ItemKind { Row, Group, Footer };

    explicit QueryGridModel(const reports::ExportRows& rows, QObject* parent = nullptr);

    const reports::ExportRows& rows() const { return rows_; }
    const reports::GridArrangement& arrangement() const { return arrangement_; }
    void arrange(const QList<int>& groupColumns, const QList<reports::SortColumn>& sortColumns);
    // Reads the source's values anew (after its rows changed) and arranges them as before.
    void reload();

    ItemKind kindOf(const QModelIndex& index) const;
    // The source row of a data row.
    qsizetype sourceRow(const QModelIndex& index) const;
    // The group of a group row or footer.
    const reports::RowGroup& groupOf(const QModelIndex& index) const;
    // The text of a group row: its value and its count picture.
    QString groupText(const reports::RowGroup& group) const;
    // Every group row, for the view to span them.
    QList<QModelIndex> groupIndexes() const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QModelIndex groupIndex(int group, int column = 0) const;

    const reports::ExportRows& rows_;
    QList<reports::ExportColumn> columns_;
    reports::GridArrangement arrangement_;
};

} // namespace dorvex
