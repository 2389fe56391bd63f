/*
 * Serves the arrangement's order and groups to Qt views as a tree. No node objects exist: each
 * index carries its kind and group number in its internal id, and index(), parent(), rowCount()
 * and data() rebuild everything from that id and the arrangement. Data rows map through the
 * arrangement's order to source rows, whose cell texts they show; group rows and footers show text
 * only under the first column. arrange() and reload() reset the whole model, because group
 * numbers, and with them every id, change.
 */
#include "reports/forms/QueryGridModel.h"

#include "reports/CountPicture.h"

#include <QPalette>

namespace dorvex {

namespace {

// An index's internal id: the kind in the low two bits, above them the group (+1, so that a data
// row at the top level, which has no group, is 0).
quintptr idOf(QueryGridModel::ItemKind kind, int group)
{
    // With Row, Group and Footer as 0, 1 and 2, the footer of group 3 gets (4 << 2) | 2 = 18, and
    // a top-level data row gets (0 << 2) | 0 = 0.
    return (quintptr(group + 1) << 2) | quintptr(kind);
}

QueryGridModel::ItemKind kindIn(quintptr id)
{
    return QueryGridModel::ItemKind(id & 3);
}

int groupIn(quintptr id)
{
    // Undoes idOf: 18 >> 2 is 4, minus 1 gives group 3; id 0 gives -1, no group.
    return int(id >> 2) - 1;
}

} // namespace

// rows_ is a reference, so the source rows must outlive the model; columns_ holds their columns
// until reload() reads them again.
QueryGridModel::QueryGridModel(const reports::ExportRows& rows, QObject* parent)
    : QAbstractItemModel(parent), rows_(rows), columns_(rows.columns()), arrangement_(rows)
{
}

void QueryGridModel::arrange(const QList<int>& groupColumns, const QList<reports::SortColumn>& sortColumns)
{
    beginResetModel();
    arrangement_.arrange(groupColumns, sortColumns);
    endResetModel();
}

void QueryGridModel::reload()
{
    beginResetModel();
    columns_ = rows_.columns();
    arrangement_.reload();
    // The group and sort columns are read back from the arrangement, so the user's grouping and
    // sort survive new data.
    arrangement_.arrange(arrangement_.groupColumns(), arrangement_.sortColumns());
    endResetModel();
}

QueryGridModel::ItemKind QueryGridModel::kindOf(const QModelIndex& index) const
{
    return kindIn(index.internalId());
}

qsizetype QueryGridModel::sourceRow(const QModelIndex& index) const
{
    const int group = groupIn(index.internalId());
    // A top-level data row's row is already its position in the order; under a group it is offset
    // by the group's first. Example: first 10, row 2 gives order[12].
    const qsizetype position = group < 0 ? index.row() : arrangement_.groups()[std::size_t(group)].first + index.row();
    return arrangement_.order()[std::size_t(position)];
}

const reports::RowGroup& QueryGridModel::groupOf(const QModelIndex& index) const
{
    // Only for group rows and footers; a top-level data row's group is -1.
    return arrangement_.groups()[std::size_t(groupIn(index.internalId()))];
}

QString QueryGridModel::groupText(const reports::RowGroup& group) const
{
    return group.value + reports::countPicture(reports::GroupRowCountPicture, group.count);
}

QList<QModelIndex> QueryGridModel::groupIndexes() const
{
    QList<QModelIndex> indexes;
    for (std::size_t group = 0; group < arrangement_.groups().size(); ++group)
        indexes.append(groupIndex(int(group)));
    return indexes;
}

QModelIndex QueryGridModel::groupIndex(int group, int column) const
{
    // The row is the group's place under its parent, so it agrees with the row that index() was
    // asked for.
    return createIndex(arrangement_.groups()[std::size_t(group)].positionInParent, column, idOf(ItemKind::Group, group));
}

QModelIndex QueryGridModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column < 0 || column >= columnCount() || row >= rowCount(parent))
        return {};
    if (!parent.isValid()) {
        // Without grouping the top level holds only data rows, with group -1 in their id.
        if (arrangement_.groupColumns().isEmpty())
            return createIndex(row, column, idOf(ItemKind::Row, -1));
        return groupIndex(arrangement_.topGroups()[std::size_t(row)], column);
    }
    const int group = groupIn(parent.internalId());
    const reports::RowGroup& parentGroup = arrangement_.groups()[std::size_t(group)];
    // A group without child groups holds its data rows; otherwise its child groups. The footer
    // takes the row after them: count 5 and no children gives data rows 0 to 4 and the footer at
    // row 5.
    const qsizetype children = parentGroup.children.empty() ? parentGroup.count : qsizetype(parentGroup.children.size());
    if (row == children)
        return createIndex(row, column, idOf(ItemKind::Footer, group));
    if (parentGroup.children.empty())
        return createIndex(row, column, idOf(ItemKind::Row, group));
    return groupIndex(parentGroup.children[std::size_t(row)], column);
}

QModelIndex QueryGridModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    const int group = groupIn(child.internalId());
    // Data rows and footers belong to the group in their id; top-level data rows have none.
    if (kindOf(child) != ItemKind::Group)
        return group < 0 ? QModelIndex() : groupIndex(group);
    // A group row's parent is its own parent group, or the root at -1.
    const int parentGroup = arrangement_.groups()[std::size_t(group)].parent;
    return parentGroup < 0 ? QModelIndex() : groupIndex(parentGroup);
}

int QueryGridModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid()) {
        return int(arrangement_.groupColumns().isEmpty() ? qsizetype(arrangement_.order().size())
                                                         : qsizetype(arrangement_.topGroups().size()));
    }
    // Only the first column of a group row has children, as Qt's tree views expect.
    if (parent.column() != 0 || kindOf(parent) != ItemKind::Group)
        return 0;
    const reports::RowGroup& group = groupOf(parent);
    // The + 1 is the footer.
    return int((group.children.empty() ? group.count : qsizetype(group.children.size())) + 1);
}

int QueryGridModel::columnCount(const QModelIndex&) const
{
    return int(columns_.size());
}

bool QueryGridModel::hasChildren(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return rowCount() > 0;
    return parent.column() == 0 && kindOf(parent) == ItemKind::Group;
}

QVariant QueryGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const ItemKind kind = kindOf(index);
    // Decided per column, used only for the alignment of data rows.
    const bool numeric = db::isNumericKind(columns_.at(index.column()).kind);
    switch (role) {
    case Qt::DisplayRole:
        if (kind == ItemKind::Row)
            return rows_.cell(sourceRow(index), index.column()).text;
        // Group rows and footers have text only in the first column; the view spans group rows
        // across the others.
        if (index.column() != 0)
            return QString();
        return kind == ItemKind::Group
                   ? groupText(groupOf(index))
                   : reports::countPicture(reports::GroupFooterCountPicture, groupOf(index).count);
    case Qt::TextAlignmentRole:
        // Numeric data cells are right-aligned; group rows and footers always left.
        return QVariant::fromValue(Qt::AlignVCenter | (kind == ItemKind::Row && numeric ? Qt::AlignRight : Qt::AlignLeft));
    case Qt::BackgroundRole:
        // Footers take the default palette's AlternateBase brush to stand apart from the rows.
        if (kind == ItemKind::Footer)
            return QPalette().brush(QPalette::AlternateBase);
        return {};
    default:
        return {};
    }
}

QVariant QueryGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // There are no vertical headings.
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size())
        return {};
    if (role == Qt::DisplayRole)
        return columns_.at(section).heading;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags QueryGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Data rows and footers are marked childless, so the view never asks for their children.
    if (kindOf(index) != ItemKind::Group)
        flags |= Qt::ItemNeverHasChildren;
    return flags;
}

} // namespace dorvex
