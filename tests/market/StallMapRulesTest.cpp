/*
 * Pins down the stall map's pure rules: grid geometry and hit testing, keyboard moves, faces for
 * industry numbers and lease ages, the letting rate and its texts, the SQL sent for an area, the
 * chart request and the legend rows. Each function takes plain values and returns one, so every
 * case is a table row checked in a loop that reports the failing input.
 */
#include "market/IndustryChart.h"
#include "market/StallColours.h"
#include "market/StallMapArea.h"
#include "market/StallMapLayout.h"

#include <gtest/gtest.h>

using namespace dorvex;
using namespace dorvex::market;

// Cells are 64 wide with no horizontal gap and 45 high on a 50-pixel row pitch, inside a 10-pixel
// left and 5-pixel top margin, ten to a row. Stall 22 is row 2, column 2: x = 10 + 2*64 = 138, y =
// 5 + 2*50 = 105. The extent adds 10 on the right (10*64 + 20 = 660) and 5 below the last row
// (3*50 + 5 = 155); zero stalls give an empty size.
TEST(StallMapLayout, TwentyThreeStallsMakeRowsOfTenTenAndThree)
{
    EXPECT_EQ(stallCellRect(0), QRect(10, 5, 64, 45));
    EXPECT_EQ(stallCellRect(1), QRect(74, 5, 64, 45));
    EXPECT_EQ(stallCellRect(9), QRect(586, 5, 64, 45));
    EXPECT_EQ(stallCellRect(10), QRect(10, 55, 64, 45));
    EXPECT_EQ(stallCellRect(22), QRect(138, 105, 64, 45));
    EXPECT_EQ(stallMapExtent(23), QSize(660, 155));
    EXPECT_EQ(stallMapExtent(3), QSize(212, 55));
    EXPECT_EQ(stallMapExtent(0), QSize(0, 0));

    const struct
    {
        QPoint point;
        int stall;
    } hits[] = {
        {{10, 5}, 0},     {{73, 49}, 0},   {{74, 49}, 1},  {{20, 52}, -1}, // the gap between rows
        {{9, 20}, -1},    {{650, 20}, -1}, {{15, 55}, 10}, {{200, 140}, 22},
        {{210, 140}, -1}, // past the last stall of the last row
    };
    // (73,49) is the last pixel of stall 0 and (74,49) the first of stall 1, so cells do not
    // overlap; x 650 lies just past the tenth column, and (210,140) falls in column 3 of the last
    // row, index 23, which does not exist.
    for (const auto& hit : hits)
        EXPECT_EQ(stallCellAt(hit.point, 23), hit.stall) << hit.point.x() << "," << hit.point.y();
}

// Moves clamp instead of wrapping: a move off the grid or onto a missing cell keeps the current
// stall, so Down from 15 stays at 15 because 25 is past 22, while Down from 12 reaches 22. RowEnd
// on the short last row stops at its last stall, and a start of -1 moves to stall 0.
TEST(StallMapLayout, KeysMoveWithinTheStallsAndStayPutAtTheirEdges)
{
    const struct
    {
        int from;
        StallMove move;
        int to;
    } moves[] = {
        {0, StallMove::Left, 0},       {9, StallMove::Right, 9},  {5, StallMove::Right, 6},
        {5, StallMove::Down, 15},      {15, StallMove::Down, 15}, {12, StallMove::Down, 22},
        {21, StallMove::Up, 11},       {3, StallMove::Up, 3},     {20, StallMove::RowEnd, 22},
        {17, StallMove::RowStart, 10}, {3, StallMove::Last, 22},  {22, StallMove::First, 0},
        {22, StallMove::Right, 22},    {-1, StallMove::Down, 0},
    };
    for (const auto& m : moves)
        EXPECT_EQ(movedStall(m.from, m.move, 23), m.to) << m.from << " move " << int(m.move);
    // With no stalls every move yields -1.
    EXPECT_EQ(movedStall(0, StallMove::Down, 0), -1);
    // Unlike a single Down, moving by rows lands on the last stall when the target column is
    // missing: ten rows from 5 reach the last row, where column 5 does not exist, giving 22, while
    // column 1 does, giving 21.
    EXPECT_EQ(movedStallByRows(5, 10, 23), 22); // no stall in column 5 of the last row
    EXPECT_EQ(movedStallByRows(1, 10, 23), 21);
    EXPECT_EQ(movedStallByRows(15, -10, 23), 5);
    EXPECT_EQ(movedStallByRows(0, 1, 23), 10);
}

// Numbers below 1 have no face; 1 to 15 each get their own, and every number from 16 up shares the
// face of 16.
TEST(StallColours, IndustryNumbersPickTheirColoursAndHighNumbersShareOne)
{
    const struct
    {
        int number;
        StallFace face;
    } cases[] = {
        {0, std::nullopt},           {-3, std::nullopt},          {1, QColor(255, 0, 0)},
        {8, QColor(0, 0, 255)},      {14, QColor(183, 125, 38)},  {15, QColor(68, 62, 60)},
        {16, QColor(216, 169, 207)}, {40, QColor(216, 169, 207)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(industryFace(c.number), c.face) << c.number;
}

// Marking starts under seven days left, so 7 is unmarked though already in the week band of 0 to
// 7. A past end or no end date is ended and marked; 8 to 30 is the month band, 31 on is later. A
// free stall is always Free and never marked, whatever its date.
TEST(StallColours, ExpiryMarkAndBandsCountTheDaysLeft)
{
    const QDate today(2024, 1, 29);
    const struct
    {
        bool free;
        std::optional<int> daysLeft; // none: no end date
        bool marked;
        LeaseBand band;
    } cases[] = {
        {false, 6, true, LeaseBand::WithinWeek},
        {false, 7, false, LeaseBand::WithinWeek}, // a week away is not marked yet
        {false, 0, true, LeaseBand::WithinWeek},
        {false, -1, true, LeaseBand::Ended},
        {false, std::nullopt, true, LeaseBand::Ended},
        {false, 8, false, LeaseBand::WithinMonth},
        {false, 30, false, LeaseBand::WithinMonth},
        {false, 31, false, LeaseBand::Later},
        {true, -100, false, LeaseBand::Free},
        {true, std::nullopt, false, LeaseBand::Free},
    };
    for (const auto& c : cases) {
        // An absent day count becomes a null date, which both functions treat as no end date.
        const QDate end = c.daysLeft ? today.addDays(*c.daysLeft) : QDate();
        SCOPED_TRACE(testing::Message() << "free " << c.free << ", days " << c.daysLeft.value_or(-999));
        EXPECT_EQ(showsExpiryMark(c.free, end, today), c.marked);
        EXPECT_EQ(leaseBand(c.free, end, today), c.band);
    }
    EXPECT_FALSE(leaseBandFace(LeaseBand::Free));
    EXPECT_TRUE(leaseBandFace(LeaseBand::Later));
}

// The rate is the let share of all stalls rounded to whole percent with halves going up: 7 of 8 is
// 87.5, giving 88, and 199 of 200 is 99.5, giving 100; all free gives 0.
TEST(StallMapCounts, LettingRateIsRoundedToWholePercent)
{
    const struct
    {
        int stalls;
        int free;
        int rate;
    } cases[] = {{4, 1, 75}, {3, 1, 67}, {8, 1, 88}, {3, 2, 33}, {1, 1, 0}, {2, 0, 100}, {200, 1, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(lettingRate({c.stalls, c.free}), c.rate) << c.stalls << "/" << c.free;
    EXPECT_EQ(stallCountText(4), QStringLiteral(" 该区共：4 个摊位"));
    EXPECT_EQ(freeCountText(1), QStringLiteral("空摊位数：1 个"));
    EXPECT_EQ(lettingRateText(75), QStringLiteral("摊位出租率：75%"));
}

// A default MapStall is free and unmarked, so stalls 0 and 3 count as free.
TEST(StallMapCounts, BlankOwnersAreFreeAndTheFirstMarkedStallEndsALayoutWithoutPicture)
{
    std::vector<MapStall> stalls(4);
    stalls[0].number = QStringLiteral("1");
    stalls[1].number = QStringLiteral("2");
    stalls[1].free = false;
    stalls[2].number = QStringLiteral("3");
    stalls[2].free = false;
    stalls[2].marked = true;
    stalls[3].number = QStringLiteral("3 ");
    EXPECT_EQ(countStalls(stalls).stalls, 4);
    EXPECT_EQ(countStalls(stalls).free, 2);
    // Layout without a picture stops after the first marked stall and includes it: index 2 gives
    // 3, and with no mark all 4 are laid out.
    EXPECT_EQ(stallsLaidOutWithoutPicture(stalls), 3);
    stalls[2].marked = false;
    EXPECT_EQ(stallsLaidOutWithoutPicture(stalls), 4);
    // Whole values: no trimming, no partial match.
    EXPECT_EQ(findStall(stalls, QStringLiteral("3")), 2);
    EXPECT_EQ(findStall(stalls, QStringLiteral("3 ")), 3);
    EXPECT_EQ(findStall(stalls, QStringLiteral("")), -1);

    // The hint joins owner, industry and date with full-width commas, date as year.month.day; a
    // blank but non-null owner still gives a hint with empty parts, while a null owner gives an
    // empty string.
    EXPECT_EQ(stallHint(QStringLiteral("张三"), QStringLiteral("蔬菜"), QDate(2024, 3, 5)),
              QStringLiteral("张三，蔬菜，2024.03.05"));
    EXPECT_EQ(stallHint(QStringLiteral(" "), QString(), QDate()), QStringLiteral(" ，，"));
    EXPECT_EQ(stallHint(QString(), QStringLiteral("蔬菜"), QDate(2024, 3, 5)), QString());
}

// Single quotes in an area name are doubled inside the literal; an empty area drops the SSGQ
// condition from both halves of the union, whose second half counts stalls with a null or empty
// industry. The texts must match character for character.
TEST(StallMapStatements, AreaNamesAreQuotedAndTheChartCountsEmptyIndustriesAsFree)
{
    const QString area = QStringLiteral("欧'市场");
    EXPECT_EQ(stallAreaSql(area), QStringLiteral("SELECT * FROM NM_001 WHERE SSGQ='欧''市场' ORDER BY TWXH"));
    EXPECT_EQ(areaListSql(), QStringLiteral("SELECT * FROM NM_007 ORDER BY XH"));

    EXPECT_EQ(
        areaIndustrySql(area),
        QStringLiteral("SELECT CSHY AS 行业, COUNT(*) AS 数量 FROM NM_001 WHERE CSHY IS NOT NULL AND "
                       "CSHY<>'' AND SSGQ='欧''市场' GROUP BY CSHY  UNION SELECT '空摊位' AS 行业 , "
                       "COUNT(*) AS 数量 FROM NM_001 WHERE (CSHY IS NULL OR CSHY='') AND SSGQ='欧''市场'"));
    EXPECT_EQ(areaIndustrySql(QString()),
              QStringLiteral("SELECT CSHY AS 行业, COUNT(*) AS 数量 FROM NM_001 WHERE CSHY IS NOT NULL AND "
                             "CSHY<>'' GROUP BY CSHY  UNION SELECT '空摊位' AS 行业 , COUNT(*) AS 数量 FROM "
                             "NM_001 WHERE (CSHY IS NULL OR CSHY='')"));

    const TDateRec request = areaIndustryChartRequest(area);
    EXPECT_EQ(request.Title, QStringLiteral("欧'市场 行业分布比例图"));
    EXPECT_EQ(request.LeftAxisTitle, QStringLiteral("数量（个）"));
    EXPECT_TRUE(request.BottomAxisTitle.isEmpty());
    EXPECT_EQ(request.DefaultKind, 2);
    EXPECT_TRUE(request.ShowLabels);
    EXPECT_EQ(areaIndustryChartRequest(QString()).Title, QStringLiteral("行业分布比例图"));
}

// The legend always has 17 rows: row 0 for free stalls without a face, rows 1 to 14 for the given
// industries in order with the faces of numbers 1 to 14 and blank text where names run out, then
// two rows under one fallback label with the faces of 15 and 16. Names past the fourteenth are
// left out.
TEST(StallColours, LegendNamesAtMostFourteenIndustries)
{
    const QList<LegendRow> few = industryLegendRows({QStringLiteral("蔬菜"), QStringLiteral("水果")});
    ASSERT_EQ(few.size(), 17);
    EXPECT_EQ(few[0].text, QStringLiteral("空摊位"));
    EXPECT_FALSE(few[0].face);
    EXPECT_EQ(few[1].text, QStringLiteral("蔬菜"));
    EXPECT_EQ(few[1].face, QColor(255, 0, 0));
    EXPECT_EQ(few[2].text, QStringLiteral("水果"));
    EXPECT_TRUE(few[3].text.isEmpty());
    EXPECT_TRUE(few[14].text.isEmpty());
    EXPECT_EQ(few[15].text, QStringLiteral("未知行业"));
    EXPECT_EQ(few[15].face, QColor(68, 62, 60));
    EXPECT_EQ(few[16].text, QStringLiteral("未知行业"));
    EXPECT_EQ(few[16].face, QColor(216, 169, 207));

    QStringList many;
    for (int k = 1; k <= 20; ++k)
        many.append(QStringLiteral("行业%1").arg(k));
    const QList<LegendRow> rows = industryLegendRows(many);
    ASSERT_EQ(rows.size(), 17);
    EXPECT_EQ(rows[14].text, QStringLiteral("行业14"));
    EXPECT_EQ(rows[15].text, QStringLiteral("未知行业"));
}
