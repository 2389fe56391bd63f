#pragma once

#include "platform/db/RowCodec.h"
#include "platform/print/PagedGrid.h"
#include "reports/StoredRow.h"

#include <QList>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace dorvex {
class TDataModules;
namespace db {
class Connection;
class DataSet;
} // namespace db
} // namespace dorvex

namespace dorvex::reports {

// A printed column as the report's definition gives it.
struct ReportColumnDefinition
{
    QString fieldName;
    QString heading;
    int width = 0;
    QString alignment; // 左对齐, 居中, 右对齐
    QVariant decimals;
};

// A report of the catalogue: its script, its page texts and its columns in order.
struct ReportDefinition
{
    QString id;
    QString script;
    QString title;
    QStringList headers; // left, centre, right
    QStringList footers; // left, centre, right
    QString paperType;
    int rowHeight = 0;
    QList<ReportColumnDefinition> columns;
};

// The current report of RPT_SET with its columns from RPT_FLD, in their order.
ReportDefinition currentReportDefinition(TDataModules& modules);

// The display format for a number of decimals: 0 gives "0", 2 "0.00", up to 5; empty for any
// other value (no format).
QString decimalsFormat(const QVariant& decimals);

// The room a paper gives the grid, in pixels: 最大宽度 of the paper type in PAPER, of its
// first row when none matches, 0 when it is empty.
int paperWidth(db::Connection& system, const QString& paperType);
// The page of a paper type such as "A4纵向" or "B5横向", with 1 mm margins. A name that says
// neither size nor direction gives A4, turned sideways when the paper is wider than A4's width.
QPageLayout paperLayout(const QString& paperType, int paperWidth);

// The columns' widths fitted to the paper: the last column takes up what is left when they are
// narrower, and gives up the excess when it can (when the excess is less than its width).
// Each column takes its width plus 1 for its border.
void fitLastColumn(QList<int>& widths, int paperWidth);

// The footer line: the three texts, each padded with blanks on the right to a third of the
// characters the paper holds (counted in GB2312 bytes; letterWidth is the width of "W").
QString footerLine(const QStringList& footers, int paperWidth, int letterWidth);

// A column as the report window shows and prints it.
struct ReportColumn
{
    int field = -1; // of the result; -1: an empty column
    QString fieldName;
    QString heading;
    int width = 64;
    Qt::Alignment alignment = Qt::AlignLeft;
};

struct ReportLayout
{
    QList<ReportColumn> columns;
    print::GridPageSetup setup;
    int paperWidth = 0;
};

// The columns without definitions: every field of the result, as wide as a grid's default.
constexpr int DefaultColumnWidth = 64;

// The report laid out over its open result: the columns of the definition (display formats set
// on the result's fields by their decimals), fitted to the paper, and the page texts with their
// macros replaced. A column naming no field of the result stays empty, unless it has decimals:
// then the result's error for the missing field is thrown.
ReportLayout buildReportLayout(const ReportDefinition& definition, db::DataSet& result, int paperWidth,
                               int letterWidth);

// The letter "W" in the report window's font (宋体, 12 pixels), for the footer's padding.
int footerLetterWidth();

// The rows of a result under report columns, for the paged grid.
class ReportRows : public print::GridRows
{
public:
    ReportRows(const db::DataSet& result, QList<ReportColumn> columns);
    qsizetype rowCount() const override;
    QString text(qsizetype row, int column) const override;
    // After a cell of the result was edited: the texts are read afresh.
    void forgetReadRow() { row_.forget(); }

private:
    const db::DataSet& result_;
    QList<ReportColumn> columns_;
    mutable StoredRow row_;
};

// The report's pages: the result under the columns as given (their order, widths and
// alignment as shown), with the layout's page texts; "%[Today]" in the after-grid text becomes
// today's date. The result must outlive the job.
print::PrintJob reportPrintJob(const QString& title, const db::DataSet& result, const QList<ReportColumn>& columns,
                               const print::GridPageSetup& setup);

// Whether the user may store a report's layout and edit its cells: the developer login and
// administrators.
bool mayStoreReportLayout(const QString& userName, const QString& userLevel);

// Runs the report's script on the shared query of the application database (macros replaced,
// action statements run, the last SELECT left open); the statements before a failing one stay done.
void runReportScript(TDataModules& modules, const QString& script);

// Stores the layout as shown: the row height, and the columns in the order given over the
// report's rows of RPT_FLD (field, heading, width, alignment; decimals untouched).
void storeReportLayout(TDataModules& modules, int rowHeight, const QList<ReportColumn>& columns);

} // namespace dorvex::reports
