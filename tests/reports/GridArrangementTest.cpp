/*
 * Checks three report helpers on small fixed inputs. GridArrangement orders the rows of an
 * ExportRows source by sort keys and nests them into counted groups. countPicture fills in the
 * row-count texts, and moveSelectedEntries and moveAllEntries move entries between two string
 * lists and return the row to select afterwards. GridArrangement reports its result through
 * order(), a list of source row indexes, and through groups(), a flat list that topGroups(), each
 * group's children and its parent address by index.
 */
#include "reports/CountPicture.h"
#include "reports/FieldListMoves.h"
#include "reports/GridArrangement.h"

#include <gtest/gtest.h>

using namespace dorvex;
using namespace dorvex::reports;

namespace {

// Stalls: area (text), number (text), rent (number; "" for none).
class Stalls : public ExportRows
{
public:
    explicit Stalls(QList<QStringList> rows) : rows_(std::move(rows)) {}
    QList<ExportColumn> columns() const override
    {
        return {{"管区", db::FieldKind::String, {}}, {"编号", db::FieldKind::String, {}}, {"租金", db::FieldKind::Float, {}}};
    }
    qsizetype rowCount() const override { return rows_.size(); }
    ExportCell cell(qsizetype row, int column) const override
    {
        const QString text = rows_.at(row).at(column);
        ExportCell cell{text, std::nullopt};
        // Only the rent column carries a number, and only when its text is not empty, so row 2's
        // "" has no number and sorts apart from every value.
        if (column == 2 && !text.isEmpty())
            cell.number = text.toDouble();
        return cell;
    }

private:
    QList<QStringList> rows_;
};

// The expected orders below refer to these rows by their indexes 0 to 4; rows 1 and 4 tie on rent
// 50.
const Stalls SomeStalls({{"副食区", "3", "200"},
                         {"干货区", "1", "50"},
                         {"副食区", "1", ""},
                         {"副食区", "2", "1000"},
                         {"干货区", "2", "50"}});

// Turns a braced list into the vector type that order() returns, so EXPECT_EQ can compare the two.
std::vector<qsizetype> rows(std::initializer_list<qsizetype> list)
{
    return list;
}

} // namespace

TEST(GridArrangement, SortsOnSeveralColumnsNumbersAsNumbersTiesInSourceOrder)
{
    GridArrangement arrangement(SomeStalls);
    EXPECT_EQ(arrangement.order(), rows({0, 1, 2, 3, 4}));

    // Ascending on rent gives the empty rent first, then 50 (rows 1 and 4 in source order), then
    // 200 and 1000; text order would have put "1000" before "200".
    arrangement.arrange({}, {{2, false}});
    EXPECT_EQ(arrangement.order(), rows({2, 1, 4, 0, 3})) << "empty first, 200 before 1000, ties kept";

    // With both keys descending, the 干货区 rows come first, tied on 50 and kept as 1 then 4, then
    // 副食区 by rent: 1000, 200, and the empty rent last.
    arrangement.arrange({}, {{0, true}, {2, true}});
    EXPECT_EQ(arrangement.order(), rows({1, 4, 3, 0, 2}));
    // Without group columns, arrange builds no groups.
    EXPECT_TRUE(arrangement.groups().empty());
}

TEST(GridArrangement, GroupsNestByLevelWithTheirCountsAndTheSortInsideThem)
{
    GridArrangement arrangement(SomeStalls);
    // Grouped on area and sorted on stall number inside each group, 副食区 holds rows 2, 3, 0
    // (numbers 1, 2, 3) and 干货区 holds rows 1, 4.
    arrangement.arrange({0}, {{1, false}});
    ASSERT_EQ(arrangement.topGroups().size(), 2u);
    const RowGroup& food = arrangement.groups()[std::size_t(arrangement.topGroups()[0])];
    const RowGroup& dry = arrangement.groups()[std::size_t(arrangement.topGroups()[1])];
    EXPECT_EQ(food.value, "副食区");
    EXPECT_EQ(food.count, 3);
    EXPECT_EQ(dry.value, "干货区");
    EXPECT_EQ(dry.count, 2);
    EXPECT_EQ(arrangement.order(), rows({2, 3, 0, 1, 4}));

    // Two levels, area then rent, with area descending, so 干货区 leads. Its only child is the
    // rent-50 group of rows 1 and 4, while 副食区 has three children: the empty rent, 200 and 1000.
    arrangement.arrange({0, 2}, {{0, true}});
    ASSERT_EQ(arrangement.topGroups().size(), 2u);
    const RowGroup& first = arrangement.groups()[std::size_t(arrangement.topGroups()[0])];
    EXPECT_EQ(first.value, "干货区") << "the group column sorts as its sort says";
    ASSERT_EQ(first.children.size(), 1u);
    const RowGroup& fifty = arrangement.groups()[std::size_t(first.children[0])];
    EXPECT_EQ(fifty.value, "50");
    EXPECT_EQ(fifty.count, 2);
    EXPECT_EQ(fifty.parent, arrangement.topGroups()[0]);
    const RowGroup& second = arrangement.groups()[std::size_t(arrangement.topGroups()[1])];
    EXPECT_EQ(second.children.size(), 3u);
    EXPECT_EQ(second.positionInParent, 1);

    // An empty source gives neither groups nor an order, even with a group column.
    const Stalls none({});
    GridArrangement empty(none);
    empty.arrange({0}, {});
    EXPECT_TRUE(empty.topGroups().empty());
    EXPECT_TRUE(empty.order().empty());
}

TEST(CountPicture, EveryZeroTakesTheCount)
{
    // A zero count still gives its full text rather than an empty one.
    EXPECT_EQ(countPicture(TotalCountPicture, 345), QStringLiteral("总记录=345"));
    EXPECT_EQ(countPicture(TotalCountPicture, 0), QStringLiteral("总记录=0"));
    EXPECT_EQ(countPicture(GroupRowCountPicture, 12), QStringLiteral(" [ 记录数 = 12 ]"));
    EXPECT_EQ(countPicture(GroupFooterCountPicture, 7), QStringLiteral("7"));
}

TEST(FieldListMoves, SelectedEntriesArriveReversedAndTheSelectionStaysAtTheirPlace)
{
    QStringList source{"A", "B", "C", "D"};
    QStringList chosen{"X"};
    // Rows 0 to 2 (A, B, C) are appended to chosen in reverse, and the returned 0 is the row that
    // now holds D, the entry after the moved ones.
    EXPECT_EQ(moveSelectedEntries(source, {0, 1, 2}, chosen), 0);
    EXPECT_EQ(chosen, (QStringList{"X", "C", "B", "A"}));
    EXPECT_EQ(source, QStringList{"D"});

    EXPECT_EQ(moveSelectedEntries(source, {}, chosen), 0) << "nothing selected: the first entry";
    // Index 3 of chosen {X, C, B, A} moves A to source; with three entries left in chosen, the
    // returned row is 2, the last one.
    EXPECT_EQ(moveSelectedEntries(chosen, {3}, source), 2) << "past the end: the last entry";
    EXPECT_EQ(source, (QStringList{"D", "A"}));

    // Moving all keeps the source order, D then A, unlike the reversed selected move, and returns
    // -1 for no row to select.
    EXPECT_EQ(moveAllEntries(source, chosen), -1);
    EXPECT_TRUE(source.isEmpty());
    EXPECT_EQ(chosen, (QStringList{"X", "C", "B", "D", "A"}));
    EXPECT_EQ(moveAllEntries(source, chosen), -1) << "an empty list moves nothing";
    EXPECT_EQ(chosen.size(), 5);
}
