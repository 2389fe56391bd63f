/*
 * Works out the rent each let stall owes on a given day. monthsDue counts the lease months that
 * have passed. arrearsOf turns that count into the amount due, the amount owed and the months
 * owed. findArrears reads every lease with its summed rent payments in one query and keeps only
 * the stalls that owe. arrearsGrade sorts a stall's debt into the grades used for display.
 */
#include "market/Arrears.h"

#include "market/LeaseRules.h"
#include "market/MarketNames.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"

#include <algorithm>

namespace dorvex::market {

int monthsDue(const QDate& start, int termMonths, const QDate& on)
{
    if (!start.isValid() || !on.isValid() || termMonths <= 0 || on < start)
        return 0;
    // This is the difference in calendar months. For a start of 15 January and a day of 10 March
    // it gives 2.
    int months = (on.year() - start.year()) * 12 + (on.month() - start.month());
    // From the start, not from the month before: the month only counts on or after its day.
    if (leaseEndDate(start, months) > on)
        --months;
    // A 12-month lease asked about 20 months after its start still counts 12.
    return std::clamp(months, 0, termMonths);
}

StallArrears arrearsOf(StallArrears stall, const QDate& on)
{
    stall.monthsElapsed = monthsDue(stall.start, stall.termMonths, on);
    stall.due = stall.monthlyRent * stall.monthsElapsed;
    // A stall that paid more than is due owes nothing, not a negative amount.
    stall.owed = std::max(Currency(), stall.due - stall.paid);
    stall.monthsOwed = 0;
    if (stall.owed > Currency() && stall.monthlyRent > Currency()) {
        const qint64 rent = stall.monthlyRent.units();
        // This is ceiling division in whole units, with no rounding error. Owing 1600.00 at a rent
        // of 1500.00 gives 2 months. A rent of 0 is skipped so there is no division by zero.
        stall.monthsOwed = int((stall.owed.units() + rent - 1) / rent);
    }
    return stall;
}

QList<StallArrears> findArrears(db::Connection& connection, const QDate& on, const QString& rentItem)
{
    // Money is summed in whole ten-thousandths, exact whatever the number of lines.
    const auto rows = connection.prepare(
        QStringLiteral(
            "SELECT S.SSGQ, S.TWBH, S.YZXM, S.KSRQ, S.JSRQ, S.ZYQX, S.YZJG, "
            "SUM(CAST(ROUND(L.JE * 10000) AS INTEGER)) AS PAID "
            "FROM (%1 AS S LEFT JOIN %2 AS B ON B.SSGQ = S.SSGQ AND B.TWBH = S.TWBH AND "
            "(B.KSRQ = S.KSRQ OR (B.KSRQ IS NULL AND B.KPRQ >= S.KSRQ))) "
            "LEFT JOIN %3 AS L ON L.PJBH = B.PJBH AND L.FWXM = ? "
            "WHERE TRIM(S.YZXM) <> '' AND S.KSRQ IS NOT NULL AND S.ZYQX > 0 "
            "GROUP BY S.SSGQ, S.TWBH, S.YZXM, S.KSRQ, S.JSRQ, S.ZYQX, S.YZJG "
            "ORDER BY S.SSGQ, S.TWBH")
            .arg(StallTable, InvoiceTable, InvoiceLineTable));
    // This binds the rent item to the query's only placeholder. Because the filter sits in the
    // LEFT JOIN and not in WHERE, a stall with no rent lines still comes back, with a NULL sum.
    rows->bind(1, rentItem);
    QList<StallArrears> owing;
    while (rows->step()) {
        StallArrears stall;
        stall.area = rows->text(0);
        stall.number = rows->text(1);
        stall.owner = rows->text(2).trimmed();
        stall.start = rows->value(3).toDate();
        stall.end = rows->value(4).toDate();
        stall.termMonths = int(rows->integer(5));
        stall.monthlyRent = Currency::fromDouble(rows->value(6).toDouble());
        // A NULL sum means no rent lines matched, so that stall has paid 0.
        stall.paid = Currency::fromUnits(rows->value(7).isNull() ? 0 : rows->integer(7));
        stall = arrearsOf(stall, on);
        if (stall.owed > Currency())
            owing.append(stall);
    }
    return owing;
}

ArrearsGrade arrearsGrade(const StallArrears& stall)
{
    if (stall.owed <= Currency())
        return ArrearsGrade::PaidUp;
    // Owing exactly one month's rent still grades as OneMonth.
    return stall.owed <= stall.monthlyRent ? ArrearsGrade::OneMonth : ArrearsGrade::More;
}

} // namespace dorvex::market
