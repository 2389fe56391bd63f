// The chart's choices without a window: which fields become series and in which kind, the
// kinds kept for the run, paging, and the texts of pies and of the label axis.
#include "reports/ChartAnalysis.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DatabaseFile.h"
#include "platform/db/QueryCursor.h"
#include "platform/error/AppError.h"
#include "reports/ChartPages.h"
#include "reports/ChartTexts.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dorvex;
using namespace dorvex::reports;

namespace {

// Twelve months of takings in a fresh database: a text label, two number fields (one money),
// a text field holding digits, nulls, and a number field that holds a text once.
class ChartAnalysisTest : public ::testing::Test
{
protected:
    // Builds a password-protected Jet file in the temporary folder, opens the connection on it and
    // fills Takings with twelve rows. Each test gets its own file, because the fixture is rebuilt
    // for every test.
    void SetUp() override
    {
        const QString file = dir.filePath(QStringLiteral("chart.mdb"));
        db::createDatabaseFile(file, QStringLiteral("pw"));
        connection.setConnectionString(db::ConnectionString::forJetFile(file, QStringLiteral("pw")));
        connection.open();
        connection.execute(QStringLiteral(
            "CREATE TABLE Takings (月份 VARCHAR(10), 收入 MONEY, 件数 INTEGER, 编号 VARCHAR(10))"));
        // Row values per month: 月份 is "N月"; 收入 is N × 100.5, except month 3, which leaves it null;
        // 件数 is N, except month 5, which binds the text "五"; 编号 is N's digits as text. So month 1
        // gives 100.5 and month 12 gives 1206.
        for (int month = 1; month <= 12; ++month)
            connection.execute(
                QStringLiteral("INSERT INTO Takings VALUES (?, ?, ?, ?)"),
                {QStringLiteral("%1月").arg(month), month == 3 ? QVariant() : QVariant(month * 100.5),
                 month == 5 ? QVariant(QStringLiteral("五")) : QVariant(month), QString::number(month)});
    }

    // Closes and reopens the one fixture cursor on new SQL, so a reference returned by an earlier
    // call now holds the new result. The tests build each analysis from the cursor before calling
    // query again, and do not use an older analysis afterwards.
    db::QueryCursor& query(const QString& sql)
    {
        cursor.close();
        cursor.setConnection(&connection);
        cursor.setSql(sql);
        cursor.open();
        return cursor;
    }

    static TDateRec request(int defaultKind)
    {
        // Only DefaultKind is set; every other field of the request keeps TDateRec's own initial
        // value.
        TDateRec request;
        request.DefaultKind = defaultKind;
        return request;
    }

    static std::vector<SeriesKind> kindsOf(const ChartPlan& plan)
    {
        // Flattens the plan's series kinds in plan order, so a whole plan can be compared with one
        // vector.
        std::vector<SeriesKind> kinds;
        for (const SeriesPlan& series : plan.series)
            kinds.push_back(series.kind);
        return kinds;
    }

    QTemporaryDir dir;
    db::Connection connection;
    db::QueryCursor cursor;
    // Shared by the analyses of one test, so a kind chosen in one analysis is seen by the next one
    // built on this table.
    SeriesKindTable kinds;
};

} // namespace

TEST_F(ChartAnalysisTest, NumberFieldsAreKnownByTheirKindsAndOddValuesLeaveGaps)
{
    ChartAnalysis analysis(request(0), query(QStringLiteral("SELECT * FROM Takings")), kinds);
    const ChartData& data = analysis.data();
    EXPECT_EQ(data.fieldNames(), QStringList({"月份", "收入", "件数", "编号"}));
    EXPECT_EQ(data.numberFields(), QStringList({"收入", "件数"})); // digits in a text field stay text
    EXPECT_EQ(data.rowCount(), 12);
    // values(i) is the i-th number field indexed by row. Field 0 is 收入, and row 0 (month 1) holds
    // 1 × 100.5.
    EXPECT_EQ(data.values(0)[0], 100.5);
    EXPECT_FALSE(data.values(0)[2].has_value()); // null
    // Field 1 is 件数, and row 4 is month 5, which received the text "五".
    EXPECT_FALSE(data.values(1)[4].has_value()); // text in a number field
    EXPECT_EQ(data.values(1)[11], 12.0);
    EXPECT_EQ(analysis.labels().first(), QStringLiteral("1月"));
    // Index 3 is 编号, whose labels are bare digits, so the last label is "12" rather than "12月".
    analysis.chooseXField(3);
    EXPECT_EQ(analysis.labels().last(), QStringLiteral("12"));

    // With no number field, there is no current curve (-1), no shown kind and no series at all.
    ChartAnalysis texts(request(2), query(QStringLiteral("SELECT 月份, 编号 FROM Takings")), kinds);
    EXPECT_TRUE(texts.data().numberFields().isEmpty());
    EXPECT_EQ(texts.curve(), -1);
    EXPECT_FALSE(texts.shownKind().has_value());
    EXPECT_TRUE(texts.plan().series.empty());
}

TEST_F(ChartAnalysisTest, TheDefaultKindDecidesTheChecksAndKindsOfFieldsWithoutAChosenKind)
{
    // One expectation set per default kind: the checks of the two number fields, the kind each
    // series gets, and whether the legend lists points.
    struct Case
    {
        int defaultKind;
        QList<bool> checked;
        std::vector<SeriesKind> kinds;
        bool legendListsPoints;
    };
    // A pie default keeps only the current curve (0) checked. Bar and point-line defaults keep
    // both fields checked. Only the pie legend lists points.
    const Case cases[] = {
        {2, {true, false}, {SeriesKind::Pie, SeriesKind::Pie}, true},
        {1, {true, true}, {SeriesKind::Bar, SeriesKind::Bar}, false},
        {0, {true, true}, {SeriesKind::PointLine, SeriesKind::PointLine}, false},
    };
    for (const Case& c : cases) {
        // A fresh table for each case, so kinds stored by an earlier case cannot override this
        // case's default.
        SeriesKindTable fresh;
        ChartAnalysis analysis(request(c.defaultKind), query(QStringLiteral("SELECT * FROM Takings")), fresh);
        EXPECT_EQ(analysis.curve(), 0) << c.defaultKind;
        // No field has a stored kind, so the shown kind is simply the one the default number maps
        // to.
        EXPECT_EQ(analysis.shownKind(), seriesKindOf(c.defaultKind));
        EXPECT_EQ(analysis.checked(), c.checked) << c.defaultKind;
        const ChartPlan plan = analysis.plan();
        EXPECT_EQ(kindsOf(plan), c.kinds) << c.defaultKind;
        EXPECT_EQ(plan.legendListsPoints, c.legendListsPoints) << c.defaultKind;
        EXPECT_EQ(plan.series[1].visible, c.checked[1]);
    }
    // Kind numbers outside the mapped range throw rather than falling back to a kind; both 6 and
    // -1 are outside it.
    EXPECT_THROW(seriesKindOf(6), AppError);
    EXPECT_THROW(seriesKindOf(-1), AppError);
}

TEST_F(ChartAnalysisTest, AChosenKindOutlivesItsChartAndAPieKeepsOnlyItsFieldChecked)
{
    {
        // Scoped so that first is destroyed before later is built. Whatever later sees must
        // therefore come from the kind table, not from first.
        ChartAnalysis first(request(0), query(QStringLiteral("SELECT * FROM Takings")), kinds);
        EXPECT_FALSE(first.chooseCurve(1)); // the same kind shown: nothing to rebuild
        first.chooseKind(SeriesKind::Pie);
        // Choosing a pie while curve 1 is current unchecks every other field and leaves only 件数
        // checked.
        EXPECT_EQ(first.checked(), QList<bool>({false, true}));
        EXPECT_EQ(kindsOf(first.plan()), std::vector<SeriesKind>({SeriesKind::PointLine, SeriesKind::Pie}));
        EXPECT_TRUE(first.chooseCurve(0)); // its own kind, the line, is shown: a rebuild
        // After the rebuild onto 收入, Bar is stored for 收入. The table now holds Bar for 收入 and Pie
        // for 件数.
        first.chooseKind(SeriesKind::Bar);
    }
    // A later request with another default: the chosen kinds stand, and showing the pie field's
    // kind acts as a choice of the pie.
    ChartAnalysis later(request(4), query(QStringLiteral("SELECT 月份, 件数, 收入 FROM Takings")), kinds);
    // The select puts 件数 first, so curve 0 is 件数, and its stored Pie wins over default kind 4. As
    // with a chosen pie, only it stays checked.
    EXPECT_EQ(later.shownKind(), SeriesKind::Pie);
    EXPECT_EQ(later.checked(), QList<bool>({true, false}));
    // Moving to 收入 shows its stored Bar, which differs from Pie, so a rebuild is reported. The
    // plan keeps each field's own kind.
    EXPECT_TRUE(later.chooseCurve(1));
    EXPECT_EQ(later.shownKind(), SeriesKind::Bar);
    EXPECT_EQ(kindsOf(later.plan()), std::vector<SeriesKind>({SeriesKind::Pie, SeriesKind::Bar}));
}

TEST_F(ChartAnalysisTest, PointLineSeriesTakeTheMarkerShapesInOrderCountingOnlyThemselves)
{
    // Nine distinct shapes for ordinals 0 to 8. Ordinals 9 and 10 both expect Rectangle again.
    const MarkerShape order[] = {MarkerShape::Rectangle,    MarkerShape::Circle,   MarkerShape::Triangle,
                                 MarkerShape::DownTriangle, MarkerShape::Cross,    MarkerShape::DiagonalCross,
                                 MarkerShape::Star,         MarkerShape::Diamond,  MarkerShape::SmallDot,
                                 MarkerShape::Rectangle,    MarkerShape::Rectangle};
    for (int ordinal = 0; ordinal < int(std::size(order)); ++ordinal)
        EXPECT_EQ(markerShapeFor(ordinal), order[ordinal]) << ordinal;

    // 收入 is set to Bar beforehand, so only 件数 and 双倍 are point-line series. Their markers are
    // ordinals 0 and 1 among point-line series alone, not their plan positions 1 and 2.
    kinds.setKind(QStringLiteral("收入"), SeriesKind::Bar);
    ChartAnalysis analysis(
        request(0), query(QStringLiteral("SELECT 月份, 收入, 件数, 件数 * 2 AS 双倍 FROM Takings")), kinds);
    const ChartPlan plan = analysis.plan();
    ASSERT_EQ(plan.series.size(), 3u);
    EXPECT_FALSE(plan.series[0].marker.has_value());
    EXPECT_EQ(plan.series[1].marker, MarkerShape::Rectangle);
    EXPECT_EQ(plan.series[2].marker, MarkerShape::Circle);
}

TEST(ChartPagesTest, TwelvePointsAtFivePerPageMakeThreePagesWithinBounds)
{
    // Before a page size is set, all twelve points sit on one page, so next has nowhere to go.
    ChartPages pages;
    pages.setPointCount(12);
    EXPECT_EQ(pages.text(), QStringLiteral("1/1"));
    EXPECT_EQ(pages.pointCountOnPage(), 12);
    pages.next(); // everything on one page: no move
    EXPECT_EQ(pages.page(), 1);

    // 12 points at 5 per page round up to 3 pages. Page 3 starts at point 10 and holds 12 − 10 = 2
    // points.
    pages.setPointsPerPage(5);
    EXPECT_EQ(pages.text(), QStringLiteral("1/3"));
    EXPECT_FALSE(pages.canGoBack());
    EXPECT_TRUE(pages.canGoForward());
    // prior on the first page and next on the last page leave the page unchanged.
    pages.prior();
    EXPECT_EQ(pages.page(), 1);
    pages.next();
    pages.next();
    EXPECT_EQ(pages.text(), QStringLiteral("3/3"));
    EXPECT_FALSE(pages.canGoForward());
    EXPECT_TRUE(pages.canGoBack());
    EXPECT_EQ(pages.firstPoint(), 10);
    EXPECT_EQ(pages.pointCountOnPage(), 2);
    pages.next();
    EXPECT_EQ(pages.page(), 3);
    pages.first();
    EXPECT_EQ(pages.firstPoint(), 0);
    pages.last();
    EXPECT_EQ(pages.page(), 3);

    // Zero points still read as one page, "1/1", with nothing on it.
    ChartPages none;
    none.setPointsPerPage(5);
    EXPECT_EQ(none.text(), QStringLiteral("1/1"));
    EXPECT_EQ(none.pointCountOnPage(), 0);
}

TEST(ChartPagesTest, TheSpinnerStartsAtOneWithinZeroAndTheRowCount)
{
    // The position starts at 1. up stops at the upper bound 3; from 3, three downs reach 0, and a
    // fourth stays at 0.
    PointsPerPageSpinner spinner;
    spinner.setUpperBound(3);
    EXPECT_EQ(spinner.position(), 1);
    EXPECT_EQ(spinner.up(), 2);
    EXPECT_EQ(spinner.up(), 3);
    EXPECT_EQ(spinner.up(), 3);
    for (int click = 0; click < 3; ++click)
        spinner.down();
    EXPECT_EQ(spinner.down(), 0);
}

TEST(ChartTextsTest, PieSlicesShowShareAndTotalAndTheLegendShowsLabelAndValue)
{
    // A null slice gets an empty label and adds nothing to the total: 30 + 10 + 0 = 40, and 30/40
    // gives 75%. A zero total yields "0%，共0" instead of dividing by zero.
    EXPECT_EQ(pieSliceLabels({30.0, std::nullopt, 10.0, 0.0}),
              QStringList({"75%，共40", "", "25%，共40", "0%，共40"}));
    EXPECT_EQ(pieSliceLabels({0.0}), QStringList{"0%，共0"});
    // 1 of 3 prints as a share with two decimals, 33.33%.
    EXPECT_EQ(pieSliceLabels({1.0, 2.0}).first(), QStringLiteral("33.33%，共3"));
    EXPECT_EQ(pieLegendText(QStringLiteral("服装"), 25), QStringLiteral("服装 25"));
    // With an empty label, only the value is shown, with no leading space.
    EXPECT_EQ(pieLegendText(QString(), 2.5), QStringLiteral("2.5"));
    // A small negative value prints as "0" with no minus sign. A fraction prints without trailing
    // zeros.
    EXPECT_EQ(chartNumber(-0.001), QStringLiteral("0"));
    EXPECT_EQ(chartNumber(1234.5), QStringLiteral("1234.5"));
}

TEST(ChartTextsTest, LongLabelsAreCutWithAnEllipsisInTheLegendAndOnTheAxis)
{
    // A 64000-character label is cut to LongestChartLabel − 1 characters plus one ellipsis, so the
    // shown text is LongestChartLabel units long.
    const QString longLabel(64000, u'摊');
    const QString shown = QString(LongestChartLabel - 1, u'摊') + QChar(0x2026);
    EXPECT_EQ(shownLabel(longLabel), shown);
    EXPECT_EQ(pieLegendText(longLabel, 25), shown + QStringLiteral(" 25"));
    // The limit would split the first emoji's surrogate pair, so the whole emoji is dropped. The
    // result is one unit shorter than a plain cut.
    EXPECT_EQ(shownLabel(QString(LongestChartLabel - 2, u'a') + QStringLiteral("😀😀")),
              QString(LongestChartLabel - 2, u'a') + QChar(0x2026))
        << "a character of two units is left out whole";
    // Exactly LongestChartLabel units is not cut and gains no ellipsis.
    EXPECT_EQ(shownLabel(QString(LongestChartLabel, u'a')), QString(LongestChartLabel, u'a'));

    // Both labels cut to the same shown text, so the second one gets extra text after the shared
    // prefix to keep it apart.
    const std::vector<AxisLabel> axis = axisLabels({longLabel, longLabel + QStringLiteral("乙")}, 10);
    ASSERT_EQ(axis.size(), 2u);
    EXPECT_EQ(axis[0].text, shown);
    EXPECT_TRUE(axis[1].text.startsWith(shown));
    EXPECT_NE(axis[1].text, axis[0].text) << "labels cut alike stay distinct";
}

TEST(ChartTextsTest, AxisLabelsAreDistinctSkipEmptyOnesAndThinOutPastTheLimit)
{
    // The repeated "甲" at point 2 gets a distinct text that still starts with 甲. The empty label
    // at point 3 gets no entry, so four entries remain and "丙" keeps its point, 4.
    const std::vector<AxisLabel> shown = axisLabels({"甲", "乙", "甲", "", "丙"}, 10);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].text, QStringLiteral("甲"));
    EXPECT_EQ(shown[2].point, 2);
    EXPECT_NE(shown[2].text, shown[0].text);
    EXPECT_TRUE(shown[2].text.startsWith(QStringLiteral("甲")));
    EXPECT_EQ(shown[3].point, 4);
    EXPECT_EQ(shown[3].text, QStringLiteral("丙"));

    QStringList many;
    for (int point = 0; point < 1000; ++point)
        many.append(QStringLiteral("第%1点").arg(point));
    // 1000 labels with a limit of 20 keep every 1000/20 = 50th point, so entry 1 is point 50.
    const std::vector<AxisLabel> thinned = axisLabels(many, 20);
    ASSERT_EQ(thinned.size(), 20u);
    EXPECT_EQ(thinned[1].point, 50);
    EXPECT_EQ(thinned[1].text, QStringLiteral("第50点"));
}
