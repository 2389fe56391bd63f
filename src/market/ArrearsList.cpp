/*
 * Lays out the arrears list as an exportable table. ArrearsRows maps each stall to eleven columns,
 * in the order columns() gives them. Text columns carry only text. Money and count columns carry
 * their text and a number. arrearsSummary totals what is owed, and arrearsPrintJob builds the
 * printed grid from the same rows and headings, with that summary.
 */
#include "market/ArrearsList.h"

#include "platform/print/GridPrintJob.h"
#include "platform/text/ShortDate.h"

namespace dorvex::market {

namespace {

// The order of these names must match the column list in columns(). Count is the number of
// columns, and the print loop relies on it.
enum Column { Area, Number, Owner, Start, End, MonthlyRent, MonthsElapsed, Due, Paid, MonthsOwed, Owed, Count };

reports::ExportCell money(Currency amount)
{
    // The text always shows two decimals. The number goes alongside it so an exported file can
    // hold a numeric value.
    return {amount.toString(2), amount.toDouble()};
}

reports::ExportCell count(int value)
{
    return {QString::number(value), double(value)};
}

QString dateText(const QDate& date)
{
    // A stall with no date gets an empty cell rather than the text of an invalid date.
    return date.isValid() ? text::shortDate(date) : QString();
}

} // namespace

QList<reports::ExportColumn> ArrearsRows::columns() const
{
    using db::FieldKind;
    return {
        {QStringLiteral("所属管区"), FieldKind::String, {}},
        {QStringLiteral("摊位编号"), FieldKind::String, {}},
        {QStringLiteral("业主姓名"), FieldKind::String, {}},
        {QStringLiteral("起租日期"), FieldKind::String, {}},
        {QStringLiteral("到期日期"), FieldKind::String, {}},
        {QStringLiteral("月租金"), FieldKind::Currency, QStringLiteral("0.00")},
        {QStringLiteral("已租月数"), FieldKind::Integer, {}},
        {QStringLiteral("应缴租金"), FieldKind::Currency, QStringLiteral("0.00")},
        {QStringLiteral("已缴租金"), FieldKind::Currency, QStringLiteral("0.00")},
        {QStringLiteral("欠费月数"), FieldKind::Integer, {}},
        {QStringLiteral("欠费金额"), FieldKind::Currency, QStringLiteral("0.00")},
    };
}

reports::ExportCell ArrearsRows::cell(qsizetype row, int column) const
{
    // row must lie between 0 and rowCount(); it is not checked here.
    const StallArrears& stall = stalls_[row];
    switch (column) {
    case Area:
        // Text columns carry no numeric value.
        return {stall.area, std::nullopt};
    case Number:
        return {stall.number, std::nullopt};
    case Owner:
        return {stall.owner, std::nullopt};
    case Start:
        return {dateText(stall.start), std::nullopt};
    case End:
        return {dateText(stall.end), std::nullopt};
    case MonthlyRent:
        return money(stall.monthlyRent);
    case MonthsElapsed:
        return count(stall.monthsElapsed);
    case Due:
        return money(stall.due);
    case Paid:
        return money(stall.paid);
    case MonthsOwed:
        return count(stall.monthsOwed);
    case Owed:
        return money(stall.owed);
    // A column outside the enum gives an empty cell.
    default:
        return {};
    }
}

QString arrearsSummary(const QList<StallArrears>& stalls, const QDate& on)
{
    // The total starts from the default Currency, the same zero the arrears code compares amounts
    // against.
    Currency total;
    for (const StallArrears& stall : stalls)
        total += stall.owed;
    return QStringLiteral("截至%1，共有 %2 个摊位欠租金 %3 元。")
        .arg(on.toString(QStringLiteral("yyyy年MM月dd日")))
        .arg(stalls.size())
        .arg(total.toString(2));
}

print::PrintJob arrearsPrintJob(const QList<StallArrears>& stalls, const QDate& on)
{
    const ArrearsRows rows(stalls);
    print::GridText grid;
    for (const reports::ExportColumn& column : rows.columns())
        grid.titles << column.heading;
    for (qsizetype row = 0; row < rows.rowCount(); ++row) {
        QStringList texts;
        // The loop runs up to Count, so the printed columns line up with the headings only while
        // the enum and columns() agree.
        for (int column = 0; column < Count; ++column)
            texts << rows.cell(row, column).text;
        grid.rows << texts;
    }
    return print::gridPrintJob(ArrearsListTitle, grid, arrearsSummary(stalls, on));
}

} // namespace dorvex::market
