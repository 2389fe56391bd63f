/*
 * Table-driven checks of ReplaceAll and DelimitedItem; each row gives the inputs and the expected
 * string, and the input is printed when a row fails.
 */
#include "app/TextHelpers.h"

#include <gtest/gtest.h>

using namespace dorvex;

// Occurrences that a replacement creates are replaced as well: in "aaab", "ab" becomes "b" to give
// "aab", then "ab", then "b". When the replacement contains the search, as "," to ",,", each
// occurrence is still replaced only once.
TEST(ReplaceAll, ReplacesUntilNoneIsLeft)
{
    const struct
    {
        const char* text;
        const char* search;
        const char* replacement;
        const char* result;
    } cases[] = {
        {"A,B,C", ",", ";", "A;B;C"}, {"TWBH,TWXH", ",", ";", "TWBH;TWXH"},
        {"aaab", "ab", "b", "b"}, // occurrences the replacement makes are replaced too
        {"a,,b", ",,", ",", "a,b"},   {"abc", "", "x", "abc"}, // empty search: nothing to do
        {"a,b", ",", ",,", "a,,b"},                            // replacement holds the search: once each
        {"xx", "x", "xy", "xyxy"},    {"", ",", ";", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplaceAll(c.text, c.search, c.replacement), QString::fromUtf8(c.result)) << c.text;
}

// Items are counted from zero. An index past the end gives the last item, a negative index gives
// the first, and an empty delimiter gives the whole text.
TEST(DelimitedItem, SkipsDelimitersInsideQuotedLiterals)
{
    const struct
    {
        const char* text;
        const char* delimiter;
        int index;
        const char* item;
    } cases[] = {
        {"A,'x,y',B", ",", 0, "A"},
        {"A,'x,y',B", ",", 1, "'x,y'"},
        {"A,'x,y',B", ",", 2, "B"},
        {"A,'x,y',B", ",", 5, "B"},
        {" a , b ", ",", 1, " b "},
        {"A,\"x,y\",B", ",", 2, "B"},
        {"'a'#44',b',C", ",", 1, "C"}, // character code between quoted pieces
        {"'a'#$2C^M',b',C", ",", 1, "C"},
        {"'a'#,C", ",", 1, "C"}, // "#" without digits ends the literal
        {"'a', 'b'", ",", 1, " 'b'"},
        {"'x,y,z", ",", 0, "'x,y,z"}, // an unclosed quote runs to the end
        {"x'a,b'y,z", ",", 1, "z"},
        {"A::B::C", "::", 2, "C"},
        {"A:B", "::", 1, "A:B"},
        {"A,,C", ",", 1, ""},
        {"A,B,", ",", 2, ""},
        {"", ",", 0, ""},
        {"A,B", ",", -1, "A"},
        {"A,B", "", 1, "A,B"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DelimitedItem(c.text, c.delimiter, c.index), QString::fromUtf8(c.item))
            << c.text << " [" << c.index << "]";
}
