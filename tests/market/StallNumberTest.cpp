/*
 * Checks the sort key that lets stall numbers order numerically as plain strings: each digit run
 * shorter than three is left-padded with zeros to three, longer runs and other characters stay,
 * and a space after a dash is dropped.
 */
#include "market/StallNumber.h"

#include <gtest/gtest.h>

using dorvex::market::stallSortKey;

TEST(StallNumber, SortKeyFollowsTheNumberPadding)
{
    const struct
    {
        const char* stallNumber;
        const char* sortKey;
    } cases[] = {
        {"A1-5", "A001-005"},   {"12", "012"},        {"B7", "B007"},   {"3-12", "003-012"},
        {"1234-5", "1234-005"}, {"ABC", "ABC"},       {"", ""},         {"7", "007"},
        {"A12", "A012"},        {"B3-5", "B003-005"}, {"1234", "1234"}, {"A 12", "A 012"},
        {"B3- 5", "B003-005"},  {"东区5", "东区005"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stallSortKey(QString::fromUtf8(c.stallNumber)), QString::fromUtf8(c.sortKey))
            << c.stallNumber;
}

TEST(StallNumber, SortKeysOrderStallsByNumber)
{
    // Padding makes A2 sort before A10 and 9 before 10.
    EXPECT_LT(stallSortKey("A2"), stallSortKey("A10"));
    EXPECT_LT(stallSortKey("9"), stallSortKey("10"));
    EXPECT_LT(stallSortKey("B3-5"), stallSortKey("B12-13"));
}
