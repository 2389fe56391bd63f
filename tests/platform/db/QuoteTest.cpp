/*
 * Checks that quoted doubles apostrophes and that dates become Jet literals.
 */
#include "platform/db/Quote.h"

#include <gtest/gtest.h>

using namespace dorvex::db;

TEST(Quote, DoublesSingleQuotes)
{
    EXPECT_EQ(quoted("O'Brien"), "'O''Brien'");
    EXPECT_EQ(quoted(""), "''");
    EXPECT_EQ(jetDateLiteral(QDate(2005, 3, 8)), "#2005/03/08#");
}
