#pragma once

#include "platform/db/FieldKind.h"
#include "platform/db/RowCodec.h"
#include "reports/StoredRow.h"

#include <QList>
#include <QVariantList>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace dorvex::db {
class DataSet;
}

namespace dorvex::reports {

struct ExportColumn
{
    QString heading;
    db::FieldKind kind = db::FieldKind::String;
    // The number picture the grid shows the column with ("0.00"); empty for none.
    QString numberFormat;
};

// One cell as an export writes it: the text the grid shows, and for a number column with a
// value the number itself, so that a spreadsheet can sum it.
struct ExportCell
{
    QString text;
    std::optional<double> number;
};

// The rows an export writes, under the columns shown and in the order shown.
class ExportRows
{
public:
    virtual ~ExportRows() = default;
    virtual QList<ExportColumn> columns() const = 0;
    virtual qsizetype rowCount() const = 0;
    virtual ExportCell cell(qsizetype row, int column) const = 0;
    // The same cell when one column is read down all rows (a sort, a grouping): a source that
    // reads whole rows at once may read just the one cell here.
    virtual ExportCell columnCell(qsizetype row, int column) const { return cell(row, column); }
};

// Called as rows are written; returning false cancels the export.
using ExportProgress = std::function<bool(qsizetype rowsDone, qsizetype rowCount)>;

// The rows of an open data set under its visible fields (or all of them), in its order and
// after its filter, read where they lie without moving the data set.
class DataSetRows : public ExportRows
{
public:
    enum class Fields { Visible, All };
    explicit DataSetRows(const db::DataSet& dataSet, Fields fields = Fields::Visible);

    // Whether the column's field is visible (the catalogue hides fields not for browsing).
    bool isVisible(int column) const;
    QList<ExportColumn> columns() const override;
    qsizetype rowCount() const override;
    ExportCell cell(qsizetype row, int column) const override;
    ExportCell columnCell(qsizetype row, int column) const override;

private:
    ExportCell cellOf(int column, const QVariant& value) const;
    ExportCell cellOf(int column, const db::Cell& stored) const;

    const db::DataSet& dataSet_;
    QList<int> fieldIndexes_;
    // The row last read whole: an export asks for its cells one after another.
    mutable StoredRow row_;
};

} // namespace dorvex::reports
