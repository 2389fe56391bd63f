/*
 * Turns a report of the catalogue into a printable layout over its query result, and writes a
 * shown layout back. currentReportDefinition reads RPT_SET and RPT_FLD. runReportScript opens the
 * result. buildReportLayout combines the definition, that result, the width from paperWidth() and
 * the letter from footerLetterWidth(), setting display formats on the result's fields.
 * reportPrintJob wraps the result and columns in a paged print job read through ReportRows.
 * storeReportLayout writes the shown columns back over the report's RPT_FLD rows by position.
 */
#include "reports/ReportLayout.h"

#include "app/DataModules.h"
#include "app/MacroTable.h"
#include "app/ScriptRunner.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/db/FieldValue.h"
#include "platform/db/Quote.h"
#include "platform/print/GridPrintJob.h"
#include "platform/text/ByteWidth.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QRegularExpression>

namespace dorvex::reports {

namespace {

QString text(const db::DataSet& set, const QString& field)
{
    return set.fieldByName(field)->asString();
}

// An unknown or empty word gives left alignment.
Qt::Alignment alignmentOf(const QString& word)
{
    if (word == QStringLiteral("右对齐"))
        return Qt::AlignRight;
    if (word == QStringLiteral("居中"))
        return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

// Right is tested before centre, so a value carrying both flags is stored as 右对齐.
QString alignmentWord(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignRight)
        return QStringLiteral("右对齐");
    if (alignment & Qt::AlignHCenter)
        return QStringLiteral("居中");
    return QStringLiteral("左对齐");
}

} // namespace

ReportDefinition currentReportDefinition(TDataModules& modules)
{
    db::DataSet& set = modules.RPT_SET;
    ReportDefinition report;
    report.id = text(set, QStringLiteral("报表标识"));
    report.script = text(set, QStringLiteral("SELECT语句"));
    report.title = text(set, QStringLiteral("标题"));
    report.headers = {text(set, QStringLiteral("左页眉")), text(set, QStringLiteral("中页眉")),
                      text(set, QStringLiteral("右页眉"))};
    report.footers = {text(set, QStringLiteral("左页脚")), text(set, QStringLiteral("中页脚")),
                      text(set, QStringLiteral("右页脚"))};
    report.paperType = text(set, QStringLiteral("纸张类型"));
    report.rowHeight = int(set.fieldByName(QStringLiteral("行高"))->asInteger());

    // The columns are read where they lie, without moving the column cursor.
    db::DataSet& columns = modules.RPT_FLD;
    // Field indexes are looked up once. valueAt then reads each record by row number.
    const int name = columns.fieldByName(QStringLiteral("数据项标识"))->index();
    const int heading = columns.fieldByName(QStringLiteral("数据项名称"))->index();
    const int width = columns.fieldByName(QStringLiteral("宽度"))->index();
    const int alignment = columns.fieldByName(QStringLiteral("对齐方式"))->index();
    const int decimals = columns.fieldByName(QStringLiteral("小数位"))->index();
    for (int row = 0; row < columns.recordCount(); ++row) {
        // Identifier and alignment are trimmed and the heading is kept as it is. Decimals stay a
        // raw QVariant, so null and blank can be told apart later.
        report.columns.append({columns.valueAt(row, name).toString().trimmed(),
                               columns.valueAt(row, heading).toString(), columns.valueAt(row, width).toInt(),
                               columns.valueAt(row, alignment).toString().trimmed(), columns.valueAt(row, decimals)});
    }
    return report;
}

QString decimalsFormat(const QVariant& decimals)
{
    bool whole = false;
    // A blank or non-integer value such as "2.5" fails here. Example: 3 gives "0.000".
    const int places = decimals.toString().trimmed().toInt(&whole);
    if (!whole || places < 0 || places > 5)
        return QString();
    return places == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(places, QLatin1Char('0'));
}

int paperWidth(db::Connection& system, const QString& paperType)
{
    // Every paper row is scanned. The exact match returns at once; otherwise the first row's width
    // is kept as the fallback.
    auto statement = system.prepare(QStringLiteral("SELECT 纸张类型, 最大宽度 FROM PAPER"));
    std::optional<int> first;
    while (statement->step()) {
        const int width = int(statement->value(1).toLongLong());
        if (!first)
            first = width;
        if (statement->value(0).toString() == paperType)
            return width;
    }
    return first.value_or(0);
}

QPageLayout paperLayout(const QString& paperType, int paperWidth)
{
    // Built once. Names are matched as case-insensitive prefixes in list order, so "a4横向" selects
    // A4.
    static const QList<std::pair<QString, QPageSize>> sizes = {
        {QStringLiteral("A3"), QPageSize(QPageSize::A3)},
        {QStringLiteral("A4"), QPageSize(QPageSize::A4)},
        {QStringLiteral("A5"), QPageSize(QPageSize::A5)},
        {QStringLiteral("B4"), QPageSize(QPageSize::B4)},
        {QStringLiteral("B5"), QPageSize(QPageSize::B5)},
        {QStringLiteral("16开"), QPageSize(QSizeF(185, 260), QPageSize::Millimeter, QStringLiteral("16开"))},
    };
    QPageSize size(QPageSize::A4);
    bool named = false;
    for (const auto& [prefix, pageSize] : sizes) {
        if (paperType.startsWith(prefix, Qt::CaseInsensitive)) {
            size = pageSize;
            named = true;
            break;
        }
    }
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    // 横 always forces landscape. 纵 keeps portrait for an unnamed paper.
    if (paperType.contains(QStringLiteral("横")))
        orientation = QPageLayout::Landscape;
    else if (!named && !paperType.contains(QStringLiteral("纵"))) {
        // The A4 width less 2 mm of margins, at 96 pixels per inch, is about 786 pixels. So an
        // unnamed paper wider than about 787 turns sideways.
        const qreal portraitWidth = (size.size(QPageSize::Inch).width() - 2 / 25.4) * 96;
        if (paperWidth > portraitWidth + 1)
            orientation = QPageLayout::Landscape;
    }
    return QPageLayout(size, orientation, QMarginsF(1, 1, 1, 1), QPageLayout::Millimeter);
}

void fitLastColumn(QList<int>& widths, int paperWidth)
{
    if (widths.isEmpty())
        return;
    // Example: widths {100, 200} count 302. On paper 400 the last column becomes 298; on paper 250
    // the excess 52 is less than 200, so it becomes 148. An excess of 200 or more leaves it
    // unchanged.
    int total = 0;
    for (const int width : widths)
        total += width + 1;
    int& last = widths.last();
    if (total < paperWidth)
        last += paperWidth - total;
    else if (total - paperWidth < last)
        last -= total - paperWidth;
}

QString footerLine(const QStringList& footers, int paperWidth, int letterWidth)
{
    // A zero letter width pads to nothing. Example: paper 780 with a W of 8 holds 97 characters,
    // so each text is padded to 32.
    const int characters = letterWidth > 0 ? paperWidth / letterWidth : 0;
    const int third = characters / 3;
    QString line;
    for (const QString& footer : footers)
        line += text::padRight(footer, third);
    return line;
}

int footerLetterWidth()
{
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    return QFontMetrics(font).horizontalAdvance(QLatin1Char('W'));
}

ReportLayout buildReportLayout(const ReportDefinition& definition, db::DataSet& result, int paperWidth,
                               int letterWidth)
{
    ReportLayout layout;
    layout.paperWidth = paperWidth;
    for (const ReportColumnDefinition& defined : definition.columns) {
        ReportColumn column;
        column.fieldName = defined.fieldName;
        column.heading = defined.heading;
        db::Field* field = result.findField(defined.fieldName);
        // Null and blank decimals count as none. Only then may a missing field go unreported.
        const bool hasDecimals = !defined.decimals.isNull() && !defined.decimals.toString().trimmed().isEmpty();
        if (field == nullptr && hasDecimals)
            result.fieldByName(defined.fieldName); // throws the result's own error for the name
        if (field != nullptr) {
            column.field = field->index();
            // The format goes only on right-aligned fields, so text fields keep their display.
            if (hasDecimals && (field->alignment() & Qt::AlignRight))
                field->setDisplayFormat(decimalsFormat(defined.decimals));
        }
        // A width of 0 or less keeps ReportColumn's default.
        if (defined.width > 0)
            column.width = defined.width;
        column.alignment = alignmentOf(defined.alignment);
        layout.columns.append(column);
    }
    // Without definitions, every field is shown at the default width and no fitting is done.
    if (definition.columns.isEmpty()) {
        for (int i = 0; i < result.fieldCount(); ++i) {
            const db::Field* field = result.field(i);
            layout.columns.append({i, field->name(), field->displayLabel(), DefaultColumnWidth,
                                   field->alignment() & Qt::AlignHorizontal_Mask});
        }
    } else {
        QList<int> widths;
        for (const ReportColumn& column : layout.columns)
            widths.append(column.width);
        // Fitting changes only the last width, so only that one is copied back.
        fitLastColumn(widths, paperWidth);
        layout.columns.last().width = widths.last();
    }

    print::GridPageSetup& setup = layout.setup;
    setup.title.centre = ExpandMacros(definition.title);
    setup.header = {ExpandMacros(definition.headers.value(0)), ExpandMacros(definition.headers.value(1)),
                    ExpandMacros(definition.headers.value(2)) + QString(15, QLatin1Char(' '))};
    QStringList footers;
    for (const QString& footer : definition.footers)
        footers.append(ExpandMacros(footer));
    // The same line serves as the page footer and as the text after the grid.
    const QString footer = footerLine(footers, paperWidth, letterWidth);
    setup.footer.left = footer;
    setup.afterGrid = footer;
    setup.rowHeight = definition.rowHeight;
    setup.pageLayout = paperLayout(definition.paperType, paperWidth);
    return layout;
}

ReportRows::ReportRows(const db::DataSet& result, QList<ReportColumn> columns)
    : result_(result), columns_(std::move(columns)), row_(result)
{
}

qsizetype ReportRows::rowCount() const
{
    return result_.recordCount();
}

QString ReportRows::text(qsizetype row, int column) const
{
    // A column with no field (-1) prints empty.
    const int field = columns_.value(column).field;
    if (field < 0)
        return QString();
    // The row is read before the text of its field is formatted.
    row_.read(row);
    return row_.displayText(field);
}

namespace {

// The paged grid keeps a reference to its rows: both live as long as the job.
class ReportPages : public print::PagedGrid
{
public:
    ReportPages(std::unique_ptr<ReportRows> rows, QList<print::GridColumn> columns, print::GridPageSetup setup)
        : PagedGrid(std::move(columns), *rows, std::move(setup)), rows_(std::move(rows))
    {
    }

private:
    std::unique_ptr<ReportRows> rows_;
};

} // namespace

print::PrintJob reportPrintJob(const QString& title, const db::DataSet& result, const QList<ReportColumn>& columns,
                               const print::GridPageSetup& setup)
{
    QList<print::GridColumn> printed;
    for (const ReportColumn& column : columns)
        printed.append({column.heading, column.width, column.alignment});
    // A copy, so the caller's after-grid text keeps %[Today] for later jobs.
    print::GridPageSetup withToday = setup;
    withToday.afterGrid = print::expandPageMacros(setup.afterGrid);
    auto pages = std::make_shared<ReportPages>(std::make_unique<ReportRows>(result, columns), printed, withToday);
    return print::pagedGridJob(title, pages);
}

bool mayStoreReportLayout(const QString& userName, const QString& userLevel)
{
    // Exact matches only.
    return userName == QStringLiteral("系统开发员") || userLevel == QStringLiteral("管理员级");
}

void runReportScript(TDataModules& modules, const QString& script)
{
    modules.UserADOQuery.close();
    modules.UserADOQuery.setConnection(&modules.UserADOConnection);
    // RunScript works on the query in ScriptTarget, so it is set before the run.
    ScriptTarget = &modules.UserADOQuery;
    RunScript(script);
}

void storeReportLayout(TDataModules& modules, int rowHeight, const QList<ReportColumn>& columns)
{
    const QString id = modules.RPT_SET.fieldByName(QStringLiteral("报表标识"))->asString();
    db::Connection& system = modules.SysADOConnection;
    QList<qint64> rows;
    {
        // Row ids in 数据项序号 order, with rowid breaking ties. The i-th shown column overwrites the
        // i-th stored row.
        auto statement = system.prepare(QStringLiteral("SELECT rowid FROM RPT_FLD WHERE 报表标识=") + db::quoted(id) +
                                        QStringLiteral(" ORDER BY 数据项序号, rowid"));
        while (statement->step())
            rows.append(statement->integer(0));
    }
    // One transaction: a refused save leaves the stored layout as it was, not half the new one.
    db::Transaction transaction(system);
    system.execute(QStringLiteral("UPDATE RPT_SET SET 行高=? WHERE 报表标识=?"), {rowHeight, id});
    // Only the shorter count is written: with 5 stored rows and 4 columns, the fifth row is left
    // untouched.
    for (qsizetype i = 0; i < rows.size() && i < columns.size(); ++i) {
        const ReportColumn& column = columns[i];
        system.execute(QStringLiteral("UPDATE RPT_FLD SET 数据项标识=?, 数据项名称=?, 宽度=?, 对齐方式=? WHERE rowid=?"),
                       {column.fieldName, column.heading, column.width, alignmentWord(column.alignment), rows[i]});
    }
    transaction.commit();
    // Refreshed after the commit, so the cursors show the stored values.
    modules.RPT_SET.refresh();
    modules.RPT_FLD.refresh();
}

} // namespace dorvex::reports
