/*
 * Checks the lease rules that need no database: end dates by calendar months clamped to the
 * month's last day, the 短期 or 长期 user type split at four months, exact rent totals in Currency,
 * and the blank-name test for a free stall.
 */
#include "market/LeaseRules.h"

#include <gtest/gtest.h>

using namespace dorvex::market;
using dorvex::Currency;

TEST(LeaseRules, EndDateAddsCalendarMonthsAndClampsToTheMonthsLastDay)
{
    // Each case traces one clamp: 31 January plus one month has no 31 February, so it ends on the
    // 29th in a leap year and the 28th otherwise; zero months returns the start.
    const struct
    {
        QDate start;
        int months;
        QDate end;
    } cases[] = {
        {QDate(2024, 1, 31), 1, QDate(2024, 2, 29)},  {QDate(2023, 1, 31), 1, QDate(2023, 2, 28)},
        {QDate(2024, 3, 15), 12, QDate(2025, 3, 15)}, {QDate(2024, 8, 31), 1, QDate(2024, 9, 30)},
        {QDate(2024, 11, 30), 3, QDate(2025, 2, 28)}, {QDate(2024, 2, 29), 12, QDate(2025, 2, 28)},
        {QDate(2024, 5, 10), 0, QDate(2024, 5, 10)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(leaseEndDate(c.start, c.months), c.end) << c.start.toString(Qt::ISODate).toStdString();
}

TEST(LeaseRules, UserTypeIsShortBelowFourMonths)
{
    EXPECT_EQ(leaseUserType(0), "短期");
    EXPECT_EQ(leaseUserType(3), "短期");
    EXPECT_EQ(leaseUserType(4), "长期");
    EXPECT_EQ(leaseUserType(36), "长期");
}

TEST(LeaseRules, DerivedLeaseComputesTheTotalRentExactly)
{
    const Lease lease = deriveLease(QDate(2024, 3, 15), 12, *Currency::parse("150.00"));
    EXPECT_EQ(lease.end, QDate(2025, 3, 15));
    EXPECT_EQ(lease.userType, "长期");
    EXPECT_EQ(lease.total.toString(2), "1800.00");

    // 200 × 6 = 1200.00; units() counts ten-thousandths, so 0.10 × 30 = 3.00 reads 30000.
    EXPECT_EQ(leaseTotalRent(*Currency::parse("200"), 6).toString(2), "1200.00");
    // A rent with cents over many months stays exact (0.1 has no exact double).
    EXPECT_EQ(leaseTotalRent(*Currency::parse("0.10"), 30).units(), 30000);
}

TEST(LeaseRules, StallIsFreeWhenTheOwnerNameIsBlank)
{
    // Spaces alone count as blank, while a name padded with spaces or holding an apostrophe is an
    // owner.
    EXPECT_TRUE(isFreeStall(""));
    EXPECT_TRUE(isFreeStall("   "));
    EXPECT_FALSE(isFreeStall(" 张三 "));
    EXPECT_FALSE(isFreeStall("欧'布赖恩"));
}
