/*
 * Adapts a data source's data set to a Qt table. setDataSource connects the source's signals to
 * refresh (shape, repaint, current row), rowsAppended (appended rows) and fieldChanged (one cell).
 * The model caches the visible fields, the row count and the current display row, and judges each
 * notification against those caches. Cells are read through dataSetRowAt, so painting never moves
 * the cursor. Edits go from setData into editFieldFromGrid, which moves the record, assigns the
 * field and keeps exceptions away from the view.
 */
#include "platform/ui/DataSetModel.h"

#include "platform/db/DataSource.h"
#include "platform/db/FieldValue.h"
#include "platform/ui/ErrorDisplay.h"
#include "platform/ui/DisplayRows.h"

namespace dorvex::ui {

DataSetModel::DataSetModel(QObject* parent) : QAbstractTableModel(parent) {}

void DataSetModel::setDataSource(db::DataSource* source)
{
    // The old source's connections are dropped, so a previous source can no longer drive this
    // model.
    for (const auto& connection : std::as_const(sourceConnections_))
        disconnect(connection);
    sourceConnections_.clear();
    source_ = source;
    if (source) {
        // A new data set or activation may bring new values, so refresh(true) runs. A state change
        // alone only repaints the indicator, through refresh(false).
        sourceConnections_
            << connect(source, &db::DataSource::dataSetChanged, this, [this] { refresh(true); })
            << connect(source, &db::DataSource::activeChanged, this, [this] { refresh(true); })
            << connect(source, &db::DataSource::stateChanged, this, [this] { refresh(false); })
            << connect(source, &db::DataSource::fieldChanged, this, &DataSetModel::fieldChanged)
            << connect(source, &db::DataSource::rowsAppended, this, &DataSetModel::rowsAppended);
    }
    // Runs for a null source too, which empties the model to 0 rows and 0 columns.
    refresh(true);
}

db::DataSet* DataSetModel::dataSet() const
{
    return source_ ? source_->dataSet() : nullptr;
}

void DataSetModel::setReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
}

void DataSetModel::setRowIndicator(bool on)
{
    rowIndicator_ = on;
    // With no rows, the range 0..-1 would be invalid, so nothing is emitted.
    if (rows_ > 0)
        emit headerDataChanged(Qt::Vertical, 0, rows_ - 1);
}

QList<db::Field*> DataSetModel::visibleFields() const
{
    QList<db::Field*> fields;
    const db::DataSet* set = dataSet();
    // A missing or inactive set yields no columns.
    if (!set || !set->isActive())
        return fields;
    for (int i = 0; i < set->fieldCount(); ++i) {
        if (set->field(i)->isVisible())
            fields << set->field(i);
    }
    return fields;
}

// Reads the shape again. The same rows and columns only repaint, so that the view keeps its
// selection and scroll position while the cursor moves; anything else resets the model.
// A change of state alone repaints the row indicator only: repainting the cells would also
// put their values back into an open cell editor.
void DataSetModel::refresh(bool valuesChanged)
{
    const db::DataSet* set = dataSet();
    const QList<db::Field*> columns = visibleFields();
    const int rows = set ? displayRowCount(*set) : 0;
    if (columns != columns_ || rows != rows_) {
        // Getting first rows counts as a new shape even with the same columns: 0→5 rows emits
        // contentShapeChanged, but 5→4 rows only resets.
        const bool newShape = columns != columns_ || rows_ == 0;
        beginResetModel();
        columns_ = columns;
        rows_ = rows;
        endResetModel();
        if (newShape)
            emit contentShapeChanged();
    } else if (rows_ > 0 && !columns_.isEmpty()) {
        if (valuesChanged)
            emit dataChanged(index(0, 0), index(rows_ - 1, int(columns_.size()) - 1));
        emit headerDataChanged(Qt::Vertical, 0, rows_ - 1);
    }
    const int current = set ? currentDisplayRow(*set) : -1;
    // rows_ == 0 forces the signal even when the row is unchanged, for example -1 staying -1 after
    // the rows emptied, so the view hears that the rows were read anew.
    if (current != currentRow_ || rows_ == 0) {
        currentRow_ = current;
        emit currentRowChanged(current);
    }
}

// Rows read in the background: the view keeps its scroll position, selection and current row.
void DataSetModel::rowsAppended()
{
    const db::DataSet* set = dataSet();
    const int rows = set ? displayRowCount(*set) : 0;
    // First rows, fewer rows or other columns cannot be handled as an insert, so the model
    // refreshes. Otherwise 100→150 rows inserts rows 100..149.
    if (rows_ == 0 || rows < rows_ || visibleFields() != columns_) {
        refresh(true);
        return;
    }
    if (rows == rows_)
        return;
    beginInsertRows({}, rows_, rows - 1);
    rows_ = rows;
    endInsertRows();
}

void DataSetModel::fieldChanged(db::Field* field)
{
    // A field that is not shown gives -1 and nothing repaints. Only the current row repaints,
    // since a field's value changes on the current record.
    const int column = int(columns_.indexOf(field));
    if (column >= 0 && currentRow_ >= 0 && currentRow_ < rows_)
        emit dataChanged(index(currentRow_, column), index(currentRow_, column));
}

db::Field* DataSetModel::fieldAt(int column) const
{
    // An out-of-range column gives null, which data, flags and setData treat as no cell.
    return column >= 0 && column < columns_.size() ? columns_[column] : nullptr;
}

int DataSetModel::columnOf(const QString& fieldName) const
{
    for (int column = 0; column < columns_.size(); ++column) {
        // The first field whose name matches without regard to case wins.
        if (columns_[column]->name().compare(fieldName, Qt::CaseInsensitive) == 0)
            return column;
    }
    return -1;
}

int DataSetModel::currentRow() const
{
    return currentRow_;
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant DataSetModel::valueAt(int row, const db::Field& field) const
{
    const db::DataSet& set = field.dataSet();
    const int dataSetRow = dataSetRowAt(set, row);
    // A display row that maps to no data set row is read from the field's current value instead.
    return dataSetRow < 0 ? field.value() : set.valueAt(dataSetRow, field.index());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    const db::Field* field = fieldAt(index.column());
    if (!field || index.row() >= rows_)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole: {
        const QVariant value = valueAt(index.row(), *field);
        // Clerks read yes and no, not the engine's True and False.
        if (value.typeId() == QMetaType::Bool)
            return value.toBool() ? QStringLiteral("是") : QStringLiteral("否");
        return field->displayTextOf(value);
    }
    case Qt::EditRole:
        // The editor gets db::valueText, not the display format or the yes/no wording above, so it
        // can be typed back in.
        return db::valueText(valueAt(index.row(), *field));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(field->alignment() | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal) {
        const db::Field* field = fieldAt(section);
        return field ? field->displayLabel() : QVariant();
    }
    // Only the current row carries a mark; every other row shows an empty header.
    if (!rowIndicator_ || section != currentRow_ || !dataSet())
        return QString();
    switch (dataSet()->state()) {
    case db::DataSet::State::Edit:
        return QStringLiteral("I");
    case db::DataSet::State::Insert:
        return QStringLiteral("*");
    default:
        return QStringLiteral("▶");
    }
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    const db::Field* field = fieldAt(index.column());
    // A cell is editable only when the model, the field and the field's data set all allow
    // writing.
    if (field && !readOnly_ && !field->isReadOnly() && !field->dataSet().isReadOnly())
        result |= Qt::ItemIsEditable;
    return result;
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    db::Field* field = fieldAt(index.column());
    // flags() is checked again, so an editor still open after the model became read-only cannot
    // write.
    if (role != Qt::EditRole || !field || !(flags(index) & Qt::ItemIsEditable))
        return false;
    db::DataSet& set = field->dataSet();
    // The current row passes 0 and stays put. Another row passes its 1-based record: data set row
    // 4 gives setRecNo(5). A row that maps to -1 gives 0.
    return editFieldFromGrid(*field, index.row() != currentRow_ ? dataSetRowAt(set, index.row()) + 1 : 0, value);
}

bool editFieldFromGrid(db::Field& field, int recNo, const QVariant& value)
{
    // Called from inside the view's own code, which an exception must not pass through.
    try {
        if (recNo > 0)
            field.dataSet().setRecNo(recNo);
        // Values are compared as text, so leaving an unchanged cell assigns nothing and returns
        // false.
        if (db::valueText(field.value()) == value.toString())
            return false;
        field.setValue(value);
        return true;
    } catch (...) {
        showErrorLater(std::current_exception());
        return false;
    }
}

} // namespace dorvex::ui
