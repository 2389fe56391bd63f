/*
 * Adapts an open data set to ExportRows. The chosen fields become columns by their data-set index.
 * cell() reads through the cached StoredRow, and columnCell() reads one value straight from the
 * data set. Both turn a value into the shown text plus, for numeric kinds, a double.
 */
#include "reports/ExportRows.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/db/FieldValue.h"
#include "platform/text/Currency.h"

namespace dorvex::reports {

DataSetRows::DataSetRows(const db::DataSet& dataSet, Fields fields) : dataSet_(dataSet), row_(dataSet)
{
    for (int i = 0; i < dataSet_.fieldCount(); ++i) {
        // Column k maps from here on to field fieldIndexes_[k]; hidden fields are skipped unless
        // All is asked for.
        if (fields == Fields::All || dataSet_.field(i)->isVisible())
            fieldIndexes_.append(i);
    }
}

bool DataSetRows::isVisible(int column) const
{
    return dataSet_.field(fieldIndexes_.at(column))->isVisible();
}

QList<ExportColumn> DataSetRows::columns() const
{
    QList<ExportColumn> columns;
    for (const int index : fieldIndexes_) {
        const db::Field* field = dataSet_.field(index);
        columns.append({field->displayLabel(), field->kind(), field->displayFormat()});
    }
    return columns;
}

qsizetype DataSetRows::rowCount() const
{
    return dataSet_.recordCount();
}

ExportCell DataSetRows::cell(qsizetype row, int column) const
{
    // Each call reads through row_. The stored cell is used when the row holds one for the field,
    // otherwise its value as a variant.
    row_.read(row);
    const int index = fieldIndexes_.at(column);
    if (const db::Cell* stored = row_.cell(index))
        return cellOf(column, *stored);
    return cellOf(column, row_.value(index));
}

ExportCell DataSetRows::columnCell(qsizetype row, int column) const
{
    return cellOf(column, dataSet_.valueAt(int(row), fieldIndexes_.at(column)));
}

ExportCell DataSetRows::cellOf(int column, const db::Cell& stored) const
{
    const db::Field* field = dataSet_.field(fieldIndexes_.at(column));
    const db::FieldKind kind = field->kind();
    // Whole numbers and decimals stored as such are their own number; money and the rest
    // are read as the field reads them.
    if ((kind == db::FieldKind::Integer && stored.type == db::StorageClass::Integer) ||
        (kind == db::FieldKind::Float && stored.type == db::StorageClass::Real)) {
        const double number = stored.type == db::StorageClass::Integer ? double(stored.integer) : stored.real;
        return {field->displayTextOf(stored), number};
    }
    // Nulls and non-numeric kinds get text only, so a spreadsheet sees no number for them.
    if (stored.isNull() || !db::isNumericKind(kind))
        return {field->displayTextOf(stored), std::nullopt};
    // The remaining numeric cases, such as money or storage that does not match the kind, are
    // converted to a variant by kind and handled by the variant overload.
    return cellOf(column, db::cellToVariant(stored, kind));
}

ExportCell DataSetRows::cellOf(int column, const QVariant& value) const
{
    const db::Field* field = dataSet_.field(fieldIndexes_.at(column));
    ExportCell cell{field->displayTextOf(value), std::nullopt};
    if (!value.isNull() && db::isNumericKind(field->kind())) {
        cell.number = field->kind() == db::FieldKind::Currency ? value.value<Currency>().toDouble()
                                                                : value.toDouble();
    }
    return cell;
}

} // namespace dorvex::reports
