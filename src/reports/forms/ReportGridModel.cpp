/*
 * Shows a report's result as a flat table: ReportRows supplies each cell's printed text, while
 * columns_ supplies headings, alignment and the field under each column. Edits, when switched on,
 * go through editFieldFromGrid to the result's field; rows_ is then told and dataChanged emitted
 * for the cell.
 */
#include "reports/forms/ReportGridModel.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/ui/DataSetModel.h"

namespace dorvex::reports {

// Members start in declaration order, so columns_ copies the list before it is moved into rows_.
ReportGridModel::ReportGridModel(db::DataSet& result, QList<ReportColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), result_(result), columns_(columns), rows_(result, std::move(columns))
{
}

int ReportGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.rowCount());
}

int ReportGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant ReportGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return rows_.text(index.row(), index.column());
    case Qt::TextAlignmentRole:
        // The column's horizontal alignment, always centred vertically.
        return int(columns_[index.column()].alignment | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant ReportGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columns_.size())
        return columns_[section].heading;
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + 1;
    return {};
}

Qt::ItemFlags ReportGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // A negative field means the column is under no field of the result and stays read-only.
    if (editable_ && index.isValid() && columns_[index.column()].field >= 0)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool ReportGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    db::Field* field = result_.field(columns_[index.column()].field);
    // Grid rows count from 0, records from 1: row 0 is record 1.
    if (!ui::editFieldFromGrid(*field, index.row() + 1, value))
        return false;
    // Done before dataChanged, so views reading the cell again go through rows_ after it was told.
    rows_.forgetReadRow();
    emit dataChanged(index, index);
    return true;
}

} // namespace dorvex::reports
