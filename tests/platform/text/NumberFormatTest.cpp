/*
 * Tests formatNumber and formatCurrency against picture strings. In a picture, 0 forces a digit, #
 * shows one only when needed, a comma turns on thousands grouping and a point places the decimals.
 * Quoted text and any other characters are copied as they stand, and an empty picture gives the
 * shortest plain form. Rounding is half away from zero, and a result that rounds to zero carries
 * no minus sign.
 */
#include "platform/text/NumberFormat.h"

#include <gtest/gtest.h>
#include <limits>

using dorvex::Currency;
using dorvex::text::formatCurrency;
using dorvex::text::formatNumber;

TEST(NumberFormat, PicturesOfTheSystem)
{
    // 2.675 and 1.005 are held as doubles just below the half yet are expected to round up.
    // Integer zeros pad but never cut, as 123456.78 shows, and in "'0.00'0" the quoted part is
    // literal, so only the last 0 takes the value.
    const struct
    {
        double value;
        const char* picture;
        const char* text;
    } cases[] = {
        {1234.5, "0", "1235"},
        {-1234.5, "0", "-1235"},
        {0.4, "0", "0"},
        {-0.4, "0", "0"},
        {66.66666, "0", "67"},
        {3.14159, "0.0", "3.1"},
        {3.14159, "0.000", "3.142"},
        {3.14159, "0.0000", "3.1416"},
        {3.14159, "0.00000", "3.14159"},
        {2.675, "0.00", "2.68"},
        {1.005, "0.00", "1.01"},
        {-2.675, "0.00", "-2.68"},
        {0, "0.00", "0.00"},
        {1234.5, "00000.00", "01234.50"},
        {1234.5, "000000.00", "001234.50"},
        {123456.78, "00000.00", "123456.78"},
        {1234567, "0,", "1,234,567"},
        {999, "0,", "999"},
        {-1234, "0,", "-1,234"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {0.5, "#,##0.00", "0.50"},
        {1.5, "0.##", "1.5"},
        {2, "0.##", "2"},
        {0, "#", ""},
        {345, "总记录=0", "总记录=345"},
        {0, "总记录=0", "总记录=0"},
        {12, " [ 记录数 = 0 ]", " [ 记录数 = 12 ]"},
        {5, "0\"元\"", "5元"},
        {5, "'0.00'0", "0.005"},
        {0.1, "", "0.1"},
        {1234, "", "1234"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatNumber(c.value, QString::fromUtf8(c.picture)), QString::fromUtf8(c.text))
            << c.value << " with " << c.picture;
}

TEST(NumberFormat, CurrencyUsesTheSamePictures)
{
    // An empty picture shows every nonzero decimal the Currency holds, up to four.
    const struct
    {
        const char* amount;
        const char* picture;
        const char* text;
    } cases[] = {
        {"1234.5", "0.00", "1234.50"},
        {"0.005", "0.00", "0.01"},
        {"-0.005", "0.00", "-0.01"},
        {"-0.0049", "0.00", "0.00"},
        {"1234.5", "00000.00", "01234.50"},
        {"1234.5", "000000.00", "001234.50"},
        {"1234567.8", "#,##0.00", "1,234,567.80"},
        {"12.3456", "", "12.3456"},
        {"12.5", "", "12.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatCurrency(*Currency::parse(c.amount), QString::fromUtf8(c.picture)),
                  QString::fromUtf8(c.text))
            << c.amount << " with " << c.picture;
}

TEST(NumberFormat, ValuesThatAreNotNumbers)
{
    // Values that are not numbers give fixed words, and 1e20 is written in full rather than with
    // an exponent.
    EXPECT_EQ(formatNumber(std::numeric_limits<double>::quiet_NaN(), "0.00"), "NAN");
    EXPECT_EQ(formatNumber(-std::numeric_limits<double>::infinity(), "0.00"), "-INF");
    EXPECT_EQ(formatNumber(1e20, "0"), "100000000000000000000");
}
