/*
 * Tests Currency, a fixed-point amount counted in ten-thousandths. Conversion from double rounds
 * half away from zero at the fourth decimal and refuses NaN, infinity and values out of range, and
 * parse accepts only text it can hold exactly. toString rounds to the decimals asked for, and
 * arithmetic stays exact and throws on overflow rather than wrapping.
 */
#include "platform/text/Currency.h"
#include "platform/error/AppError.h"

#include <gtest/gtest.h>
#include <limits>

using dorvex::AppError;
using dorvex::Currency;

TEST(Currency, FromDoubleRoundsHalfAwayFromZeroAtFourPlaces)
{
    // Units are ten-thousandths, so 1.23455 lies half a unit past 12345 and goes to 12346, away
    // from zero for either sign; 99999.99995 carries to 1000000000 units, and -0.0 gives plain 0.
    const struct
    {
        double value;
        qint64 units;
    } cases[] = {
        {1.23455, 12346}, {-1.23455, -12346},
        {0.00005, 1},     {-0.00005, -1},
        {0.00004999, 0},  {2.675, 26750},
        {0.1, 1000},      {1234567.8901, 12345678901},
        {-0.0, 0},        {99999.99995, 1000000000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Currency::fromDouble(c.value).units(), c.units) << c.value;
}

TEST(Currency, FromDoubleRefusesWhatItCannotHold)
{
    EXPECT_THROW(Currency::fromDouble(std::numeric_limits<double>::quiet_NaN()), AppError);
    EXPECT_THROW(Currency::fromDouble(std::numeric_limits<double>::infinity()), AppError);
    // 1e16 would be 1e20 units, beyond qint64's maximum of about 9.22e18.
    EXPECT_THROW(Currency::fromDouble(1e16), AppError);
}

TEST(Currency, ParseIsExact)
{
    // Parse never rounds: a fifth nonzero decimal, a thousands separator, an exponent, non-ASCII
    // digits or a value past qint64 all give nullopt. Surrounding spaces, a sign, a bare leading
    // or trailing point and trailing zeros are accepted, and the last entry reads qint64's maximum
    // back exactly.
    const struct
    {
        const char* text;
        std::optional<qint64> units;
    } cases[] = {
        {"12.5", 125000},
        {"-0.0001", -1},
        {"+3", 30000},
        {" 7.25 ", 72500},
        {".5", 5000},
        {"5.", 50000},
        {"1.50000", 15000},
        {"0", 0},
        {"1.00001", {}},
        {"1,000.00", {}},
        {"", {}},
        {"-", {}},
        {"1e3", {}},
        {"12a", {}},
        {"١٢", {}},
        {"99999999999999999999", {}},
        {"922337203685477.5807", std::numeric_limits<qint64>::max()},
    };
    for (const auto& c : cases) {
        const std::optional<Currency> parsed = Currency::parse(QString::fromUtf8(c.text));
        ASSERT_EQ(parsed.has_value(), c.units.has_value()) << c.text;
        if (parsed) {
            EXPECT_EQ(parsed->units(), *c.units) << c.text;
        }
    }
}

TEST(Currency, ToStringRoundsHalfAwayFromZero)
{
    // -49 units rounds to zero and prints without a sign, -50 rounds away to -0.01, 999950 carries
    // into a new integer digit, and decimals past four are padded with zeros.
    const struct
    {
        qint64 units;
        int decimals;
        const char* text;
    } cases[] = {
        {12345, 2, "1.23"},     {12350, 2, "1.24"}, {-12350, 2, "-1.24"}, {-49, 2, "0.00"},
        {-50, 2, "-0.01"},      {5000, 0, "1"},     {-5000, 0, "-1"},     {12345, 4, "1.2345"},
        {12345, 6, "1.234500"}, {0, 2, "0.00"},     {995000, 1, "99.5"},  {999950, 2, "100.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Currency::fromUnits(c.units).toString(c.decimals), QLatin1String(c.text)) << c.units;
    // Without an argument two decimals are shown.
    EXPECT_EQ(Currency::fromUnits(15000).toString(), "1.50");
}

TEST(Currency, ArithmeticIsExact)
{
    const Currency a = *Currency::parse("0.1");
    const Currency b = *Currency::parse("0.2");
    // Where doubles would miss, 0.1 plus 0.2 equals 0.3 exactly.
    EXPECT_EQ(a + b, *Currency::parse("0.3"));
    EXPECT_EQ(a - b, *Currency::parse("-0.1"));
    EXPECT_EQ(-a, *Currency::parse("-0.1"));
    EXPECT_EQ(a * 3, *Currency::parse("0.3"));
    EXPECT_EQ(3 * a, a * 3);
    EXPECT_LT(a, b);
    Currency total;
    for (int i = 0; i < 10; ++i)
        total += a;
    EXPECT_EQ(total, *Currency::parse("1"));
    EXPECT_DOUBLE_EQ(Currency::fromUnits(12345).toDouble(), 1.2345);
}

TEST(Currency, MultipliedRoundsHalfAwayFromZeroAtFourPlaces)
{
    const Currency price = *Currency::parse("12.345");
    EXPECT_EQ(price.multiplied(0.5).units(), 61725); // 6.1725 exactly
    EXPECT_EQ(price.multiplied(0.05).units(), 6173); // 0.61725 -> 0.6173
    EXPECT_EQ((-price).multiplied(0.05).units(), -6173);
    EXPECT_EQ(price.multiplied(-0.05).units(), -6173);
    EXPECT_EQ(price.multiplied(1e-30).units(), 0);
    // One unit times 0.5 is half a unit and rounds up to one.
    EXPECT_EQ(Currency::fromUnits(1).multiplied(0.5).units(), 1);
    EXPECT_EQ(price.multiplied(*Currency::parse("0.05")).units(), 6173);
    // Two amounts multiply with the product brought back to four places: 11000 by 11000 units
    // gives 12100 units, that is 1.21.
    EXPECT_EQ((*Currency::parse("1.1")).multiplied(*Currency::parse("1.1")), *Currency::parse("1.21"));
}

TEST(Currency, OverflowThrowsInsteadOfWrapping)
{
    const Currency largest = Currency::fromUnits(std::numeric_limits<qint64>::max());
    EXPECT_THROW(largest + Currency::fromUnits(1), AppError);
    // Negating the maximum is representable, but subtracting two more goes below qint64's minimum.
    EXPECT_THROW(-largest - Currency::fromUnits(2), AppError);
    EXPECT_THROW(largest * 2, AppError);
    EXPECT_THROW(largest.multiplied(1.5), AppError);
    EXPECT_THROW(largest.multiplied(largest), AppError);
    EXPECT_THROW(largest.multiplied(std::numeric_limits<double>::infinity()), AppError);
}
