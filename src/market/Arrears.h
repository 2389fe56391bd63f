#pragma once

#include "platform/text/Currency.h"

#include <QDate>
#include <QList>
#include <QString>

namespace dorvex::db {
class Connection;
}

namespace dorvex::market {

// The invoice service item whose lines pay the rent, as the demo's invoices name it.
inline const QString DefaultRentItem = QStringLiteral("摊位租金");

// Whole months of a lease that have passed on the day: a month is due once the same day of the
// next month is reached (the last day where that month is shorter), never more than the term.
// Nothing is due before the start, for a lease without a start date or for a term of 0.
int monthsDue(const QDate& start, int termMonths, const QDate& on);

// What one let stall owes on a day: the whole months passed times the monthly rent, less what its
// rent lines paid. Paying ahead owes nothing (owed is never below 0).
struct StallArrears
{
    QString area;
    QString number;
    QString owner;
    QDate start;
    QDate end;
    int termMonths = 0;
    Currency monthlyRent;
    int monthsElapsed = 0;
    Currency due;
    Currency paid;
    Currency owed;
    // Months of rent the amount owed makes, a part month counting as one.
    int monthsOwed = 0;
};

// What a stall owes, from its lease and what its rent lines paid.
StallArrears arrearsOf(StallArrears stall, const QDate& on);

// Every let stall that owes rent on the day, by area and stall number, in one query. A stall's
// payments are the amounts of its invoices' lines of the rent item that belong to its present lease:
// invoices that carry the lease's start date, or carry none and were written on or after it.
QList<StallArrears> findArrears(db::Connection& connection, const QDate& on,
                                const QString& rentItem = DefaultRentItem);

// How the map and the list grade a stall: paid up, owes at most one month, owes more.
enum class ArrearsGrade { PaidUp, OneMonth, More };
ArrearsGrade arrearsGrade(const StallArrears& stall);

} // namespace dorvex::market
