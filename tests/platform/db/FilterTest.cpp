/*
 * TableCursor filtering is checked over the Stall table that StallTableFixture provides. Filter
 * text supports # dates, both * ? and % _ wildcards, and bracketed names. Results are compared
 * with expected TWBH lists and with the engine's own WHERE results, and bad or too deeply nested
 * text must be refused. SetUp opens a cursor with filtering on, and matching() sets the filter
 * text and reads the TWBH column through column(). A refused setFilterText leaves the previous
 * filter and row count in place.
 */
#include "StallTableFixture.h"

#include "platform/db/NestingLimit.h"
#include "platform/db/Quote.h"
#include "platform/db/TableCursor.h"
#include "platform/error/AppError.h"

using namespace dorvex;
using namespace dorvex::db;

namespace {

class FilterTest : public StallTableFixture
{
protected:
    void SetUp() override
    {
        StallTableFixture::SetUp();
        stalls.setConnection(&connection);
        stalls.setTableName("Stall");
        stalls.setFiltered(true);
        stalls.open();
    }

    QStringList matching(const QString& filter)
    {
        stalls.setFilterText(filter);
        return column(stalls, "TWBH");
    }

    TableCursor stalls;
};

TEST_F(FilterTest, SelectsTheRowsTheExpressionHolds)
{
    // AND binds tighter than OR, as the fourth and fifth cases show. = NULL acts like IS NULL
    // here. Column names ignore case (mj), but = compares text exactly, so 'c1' finds nothing.
    // Dates may be written #y/m/d#, #y-m-d# or as quoted text with dots.
    const QList<std::pair<QString, QStringList>> cases = {
        {"YZXM = " + quoted("O'Brien"), {"A2"}},
        {"YZXM = 'O''Brien' OR YZXM = '李四'", {"A2", "B1"}},
        {"SSGQ = '01' AND MJ > 10", {"A1"}},
        {"SSGQ = '02' OR SSGQ = '03' AND MJ < 16", {"B1", "B2", "C1"}},
        {"(SSGQ = '02' OR SSGQ = '03') AND MJ < 16", {"C1"}},
        {"NOT SSGQ = '01'", {"B1", "B2", "C1"}},
        {"NOT (MJ > 10)", {"A2"}},
        {"MJ >= 12.5 and mj <= 20", {"A1", "B1", "C1"}},
        {"XH <> 3", {"A2", "B1", "B2", "C1"}},
        {"ZJ = 250.5", {"A2"}},
        {"ZJ > 200", {"A1", "A2", "B1"}},
        {"QSRQ < #2005/04/01#", {"A1", "C1"}},
        {"QSRQ >= #2005-4-1#", {"A2", "B1"}},
        {"QSRQ = '2005.03.08'", {"A1"}},
        {"SFZY = TRUE", {"A1", "B1", "C1"}},
        {"YZXM IS NULL", {"B2"}},
        {"YZXM IS NOT NULL AND MJ IS NULL", {}},
        {"MJ = NULL", {"B2"}},
        {"YZXM LIKE 'O*'", {"A2", "C1"}},
        {"YZXM LIKE '%brien'", {"A2", "C1"}},
        {"TWBH LIKE '_1'", {"A1", "B1", "C1"}},
        {"TWBH LIKE 'B?'", {"B1", "B2"}},
        {"YZXM NOT LIKE '*n'", {"A1", "B1"}},
        {"[TWBH] = 'C1'", {"C1"}},
        {"twbh = 'c1'", {}},
        {"XH > -1 AND XH < 3", {"A2", "B1"}},
    };
    for (const auto& [filter, expected] : cases)
        EXPECT_EQ(matching(filter), expected) << filter.toStdString();

    // Empty filter text shows all five rows again while filtering stays on.
    stalls.setFilterText("");
    EXPECT_EQ(stalls.recordCount(), 5);
}

TEST_F(FilterTest, TextAndDatesCompareAsTheEnginesStatementsDo)
{
    // B2's YZXM was NULL. Setting it to text with a non-ASCII capital brings that row into the
    // comparisons, and refresh() reloads the cursor.
    connection.execute("UPDATE Stall SET YZXM = 'Émile' WHERE TWBH = 'B2'");
    stalls.refresh();
    // Each text is both a filter and a WHERE clause; the engine's answer is the reference.
    const QStringList conditions = {
        "YZXM = 'obrien'",        "YZXM <> 'OBRIEN'",        "YZXM = 'O''Brien'",     "YZXM > 'Z'",
        "YZXM LIKE 'O%'",         "YZXM LIKE '%BRIEN'",      "YZXM LIKE 'é%'",        "YZXM LIKE 'É%'",
        "YZXM NOT LIKE 'o_b%'",   "QSRQ = #2005/03/08#",     "QSRQ >= #2005-4-1#",    "QSRQ < #3/8/2005#",
        "QSRQ = #2005-3-8#",
    };
    // Each condition is run by the engine as a WHERE clause ordered by rowid, and the filter must
    // give the same list.
    for (const QString& condition : conditions) {
        QStringList engine;
        auto statement = connection.prepare("SELECT TWBH FROM Stall WHERE " + condition + " ORDER BY rowid");
        while (statement->step())
            engine << statement->text(0);
        EXPECT_EQ(matching(condition), engine) << condition.toStdString();
    }
    // LIKE folds case only for ASCII letters, so a lowercase é does not match É. #3/8/2005# is
    // read month first, giving 8 March.
    EXPECT_EQ(matching("YZXM LIKE 'é*'"), QStringList()) << "only A-Z ignore their case";
    EXPECT_EQ(matching("QSRQ = #3/8/2005#"), QStringList({"A1"})) << "month first, as in statements";
}

TEST_F(FilterTest, ABadFilterSaysWhatIsWrongAndKeepsThePreviousOne)
{
    // With 'SSGQ = 02' applied (two rows), each bad text below must throw with a message holding
    // the given mention and leave that filter in force. The bad texts include an unbalanced quote,
    // a missing ), a missing operator, an unknown column, text compared with the numeric XH, a
    // nonexistent date, and a trailing AND. In that last case the message quotes the whole filter.
    stalls.setFilterText("SSGQ = '02'");
    const QList<std::pair<QString, QString>> cases = {
        {"YZXM = 'O'Brien'", "Brien"}, {"YZXM = 'unterminated", "没有结束"},
        {"(SSGQ = '01'", ")"},         {"SSGQ '01'", "比较运算符"},
        {"SSGQ = ", "缺少"},           {"NOPE = 1", "NOPE"},
        {"XH = 'abc'", "XH"},          {"QSRQ = #2005/02/30#", "2005/02/30"},
        {"SSGQ = '01' AND", "缺少"},   {"MJ LIKE MJ", "LIKE"},
        {"YZXM LIKE '%1' AND", "“YZXM LIKE '%1' AND”"},
    };
    for (const auto& [filter, mention] : cases) {
        try {
            stalls.setFilterText(filter);
            ADD_FAILURE() << "accepted " << filter.toStdString();
        } catch (const AppError& error) {
            EXPECT_TRUE(error.message().contains(mention))
                << filter.toStdString() << " -> " << error.message().toStdString();
        }
        EXPECT_EQ(stalls.filterText(), "SSGQ = '02'");
        EXPECT_EQ(stalls.recordCount(), 2) << filter.toStdString();
    }
}

TEST_F(FilterTest, DeepNestingIsRefusedWithAMessageAndLongChainsAndTheLimitStillFilter)
{
    // With "(" as the opening, depth closing parentheses are appended. With "NOT " none are.
    const auto nested = [](int depth, const QString& opening, const QString& inner) {
        return opening.repeated(depth) + inner + QString(")").repeated(opening.contains('(') ? depth : 0);
    };
    // Twenty thousand levels are refused. The message mentions nesting and stays under 400
    // characters, so it shows only the start of the text.
    for (const QString& filter : {nested(20000, "(", "SSGQ = '01'"), nested(20000, "NOT ", "SSGQ = '01'")}) {
        try {
            stalls.setFilterText(filter);
            ADD_FAILURE() << "twenty thousand levels were taken";
        } catch (const AppError& error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("嵌套"))) << error.message().toStdString();
            EXPECT_LT(error.message().size(), 400) << "the message shows the beginning of the text";
        }
    }
    // A chain of a hundred thousand terms is no deep nesting.
    QStringList terms(100000, "XH = 3");
    terms << "TWBH = 'C1'";
    // Nesting exactly at DeepestNesting is accepted. A flat chain of 100001 terms is not nesting.
    // OR matches A1 (XH = 3) and C1, and AND of those two conditions matches nothing.
    const QList<std::pair<QString, QStringList>> cases = {
        {nested(DeepestNesting, "(", "SSGQ = '01'"), {"A1", "A2"}},
        {nested(DeepestNesting, "NOT ", "SSGQ = '01'"), {"A1", "A2"}},
        {terms.join(" OR "), {"A1", "C1"}},
        {terms.join(" AND "), {}},
    };
    for (const auto& [filter, expected] : cases)
        EXPECT_EQ(matching(filter), expected) << filter.left(40).toStdString();
}

TEST_F(FilterTest, AFilterSetBeforeOpeningAppliesOnOpenAndOnlyWhileFiltered)
{
    TableCursor other;
    other.setConnection(&connection);
    other.setTableName("Stall");
    // Filter text set while closed is stored, and without setFiltered all five rows show. Turning
    // filtering on applies it without reopening.
    other.setFilterText("SSGQ = '01'");
    other.open();
    EXPECT_EQ(other.recordCount(), 5) << "filtering is off";
    other.setFiltered(true);
    EXPECT_EQ(other.recordCount(), 2);
    other.close();
    // A closed cursor accepts a filter naming a missing column. The error comes from open(), and
    // the cursor stays inactive.
    other.setFilterText("MISSING = 1");
    EXPECT_THROW(other.open(), AppError);
    EXPECT_FALSE(other.isActive());
}

} // namespace
