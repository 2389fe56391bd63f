/*
 * Checks how pickListTargets pairs the columns of a pick list with the fields of a comma list:
 * names are trimmed and upper-cased, a NULL entry (in any case) or an empty one skips its column,
 * surplus names are dropped, and an empty list gives no targets.
 */
#include "dictionary/PickListAssignment.h"

#include <gtest/gtest.h>

using namespace dorvex;

namespace {

// Renders each target as column>field, so that a case compares as one string list.
QStringList describe(const QList<PickListTarget>& targets)
{
    QStringList out;
    for (const PickListTarget& target : targets)
        out << QStringLiteral("%1>%2").arg(target.column).arg(target.field);
    return out;
}

} // namespace

TEST(PickListAssignment, ColumnsGoToTheNamedFields)
{
    const struct
    {
        const char* list;
        int columns;
        QStringList expected;
    } cases[] = {
        {"SSGQ", 1, {"0>SSGQ"}},
        {"cshy, hyxh ", 2, {"0>CSHY", "1>HYXH"}},
        {"NULL,HYXH", 2, {"1>HYXH"}},
        {" null ,HYXH", 2, {"1>HYXH"}},
        {",HYXH", 2, {"1>HYXH"}},
        // Extra columns go to the last entry, the rightmost last.
        {"CSHY", 2, {"0>CSHY", "1>CSHY"}},
        {"", 2, {}},
        {"A,B,C", 2, {"0>A", "1>B"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describe(pickListTargets(QString::fromUtf8(c.list), c.columns)), c.expected) << c.list;
}
