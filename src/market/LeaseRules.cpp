/*
 * Derives the lease columns from start, term and monthly rent, and tells free stalls from let
 * ones.
 */
#include "market/LeaseRules.h"

namespace dorvex::market {

QDate leaseEndDate(const QDate& start, int months)
{
    // QDate::addMonths already clamps to the last day of a shorter month.
    return start.addMonths(months);
}

QString leaseUserType(int months)
{
    return months < 4 ? QStringLiteral("短期") : QStringLiteral("长期");
}

Currency leaseTotalRent(Currency monthlyRent, int months)
{
    return monthlyRent * months;
}

// Start 2024-01-31, 3 months and rent 100 give end 2024-04-30, "短期" and a total of 300.
Lease deriveLease(const QDate& start, int months, Currency monthlyRent)
{
    return Lease{start, months, leaseEndDate(start, months), leaseUserType(months),
                 leaseTotalRent(monthlyRent, months)};
}

bool isFreeStall(const QString& ownerName)
{
    // Blanks alone count as free.
    return ownerName.trimmed().isEmpty();
}

} // namespace dorvex::market
