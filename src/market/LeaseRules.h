#pragma once

#include "platform/text/Currency.h"

#include <QDate>
#include <QString>

namespace dorvex::market {

// The lease columns that the owner form and the draw derive whenever they write a lease.
struct Lease
{
    QDate start;      // KSRQ
    int months = 0;   // ZYQX
    QDate end;        // JSRQ
    QString userType; // YHLX
    Currency total;   // ZZJ
};

// start advanced by the given calendar months; a day past the end of the target month becomes
// that month's last day (2024-01-31 + 1 = 2024-02-29).
QDate leaseEndDate(const QDate& start, int months);
// "短期" below 4 months, "长期" from 4 on.
QString leaseUserType(int months);
// Monthly rent times months.
Currency leaseTotalRent(Currency monthlyRent, int months);
Lease deriveLease(const QDate& start, int months, Currency monthlyRent);

// A stall is free when its owner's name is empty after trimming blanks.
bool isFreeStall(const QString& ownerName);

} // namespace dorvex::market
