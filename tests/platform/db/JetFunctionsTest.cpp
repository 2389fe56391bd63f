// Jet's functions as statements use them, run on a real session: each expression with the type
// and value the engine returns.
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DatabaseFile.h"
#include "platform/error/AppError.h"

#include <QDate>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dorvex;
using namespace dorvex::db;

namespace {

// result is either the engine's typeof name and the value's text joined by one space, or "error"
// followed by part of the expected message.
struct Case
{
    const char* expression;
    const char* result; // "type value", or "error <part of the message>"
};

class JetFunctionsTest : public ::testing::Test
{
protected:
    // Each test gets a fresh keyed file in its own temporary folder.
    void SetUp() override
    {
        createDatabaseFile(dir.filePath("a.mdb"), "pelorintavk");
        connection.setConnectionString(ConnectionString::forJetFile(dir.filePath("a.mdb"), "pelorintavk"));
        connection.open();
    }

    QString evaluate(const QString& expression)
    {
        try {
            // The expression is pasted twice, so the engine evaluates it once for typeof and once
            // for the value.
            auto statement = connection.prepare("SELECT typeof(" + expression + "), " + expression);
            if (!statement->step())
                return "no row";
            // A null value's text is empty, which is why null results are written as "null " with
            // a trailing space.
            return statement->text(0) + " " + statement->value(1).toString();
        } catch (const AppError& error) {
            // Errors from prepare or step become text too, so every outcome is compared as a
            // string.
            return "error " + error.message();
        }
    }

    void check(std::initializer_list<Case> cases)
    {
        for (const Case& c : cases) {
            const QString expected = QString::fromUtf8(c.result);
            const QString actual = evaluate(QString::fromUtf8(c.expression));
            // mid(6) drops "error ". An expected error matches any error message that contains the
            // rest.
            if (expected.startsWith("error "))
                EXPECT_TRUE(actual.startsWith("error ") && actual.contains(expected.mid(6)))
                    << c.expression << " gave " << actual.toStdString();
            else
                EXPECT_EQ(actual, expected) << c.expression;
        }
    }

    QTemporaryDir dir;
    Connection connection;
};

TEST_F(JetFunctionsTest, DateParts)
{
    // Dates may be text, a # literal or a serial number (38419 is 2005-03-08). An empty string
    // gives null like NULL does, and unreadable text is an error naming the function. 2005-03-08
    // was a Tuesday: 3 with Sunday as the first day, 2 with Monday first.
    check({
        {"Year('2005-03-08')", "integer 2005"},
        {"Month(#2005/03/08#)", "integer 3"},
        {"Day('2005-03-08 14:05:09')", "integer 8"},
        {"Hour('2005-03-08 14:05:09')", "integer 14"},
        {"Minute('2005-03-08 14:05:09')", "integer 5"},
        {"Second('2005-03-08 14:05:09')", "integer 9"},
        {"Hour('2005-03-08')", "integer 0"},
        {"Year(38419)", "integer 2005"},
        {"Day('2005.3.8')", "integer 8"},
        {"Year(NULL)", "null "},
        {"Year('')", "null "},
        {"Year('not a date')", "error 函数 Year"},
        {"Weekday('2005-03-08')", "integer 3"},
        {"Weekday('2005-03-08', 2)", "integer 2"},
    });
}

TEST_F(JetFunctionsTest, DateArithmeticKeepsCalendarRules)
{
    // DateAdd clamps to the end of the month, so 2024-01-31 plus one month gives 2024-02-29, and
    // 2024-02-29 plus one year gives 2025-02-28. A time appears in the result only when the input
    // had one or the interval adds hours. DateDiff counts boundaries crossed: Jan 31 to Feb 1 is
    // one month, and a Saturday to the next Sunday is one 'ww'. For 'w', 13 days make one week.
    // DateSerial rolls over (month 13, day 0, Feb 31) and reads year 5 as 2005.
    check({
        {"DateAdd('m', 1, '2024-01-31')", "text 2024-02-29"},
        {"DateAdd('yyyy', 1, '2024-02-29')", "text 2025-02-28"},
        {"DateAdd('q', 1, '2005-11-30')", "text 2006-02-28"},
        {"DateAdd('d', -1, '2005-03-01')", "text 2005-02-28"},
        {"DateAdd('ww', 2, #2005/03/08#)", "text 2005-03-22"},
        {"DateAdd('h', 12, '2005-03-08')", "text 2005-03-08 12:00:00"},
        {"DateAdd('n', 90, '2005-03-08 23:00:00')", "text 2005-03-09 00:30:00"},
        {"DateAdd('d', 1, '2005-03-08 10:00:00')", "text 2005-03-09 10:00:00"},
        {"DateAdd('d', 1, NULL)", "null "},
        {"DateAdd('m', NULL, '2005-03-08')", "null "},
        {"DateAdd('x', 1, '2005-03-08')", "error 无效的时间间隔"},
        {"DateDiff('d', '2005-03-08', '2005-03-01')", "integer -7"},
        {"DateDiff('m', '2005-01-31', '2005-02-01')", "integer 1"},
        {"DateDiff('yyyy', '2005-12-31', '2006-01-01')", "integer 1"},
        {"DateDiff('q', '2005-03-31', '2005-04-01')", "integer 1"},
        {"DateDiff('ww', '2005-03-05', '2005-03-06')", "integer 1"},
        {"DateDiff('w', '2005-03-01', '2005-03-14')", "integer 1"},
        {"DateDiff('h', '2005-03-08 10:59:59', '2005-03-08 11:00:00')", "integer 1"},
        {"DateDiff('s', '2005-03-08', '2005-03-08 00:01:00')", "integer 60"},
        {"DateSerial(2005, 13, 1)", "text 2006-01-01"},
        {"DateSerial(2005, 3, 0)", "text 2005-02-28"},
        {"DateSerial(2005, 2, 31)", "text 2005-03-03"},
        {"DateSerial(5, 1, 1)", "text 2005-01-01"},
        {"DateValue('2005.3.8 10:00')", "text 2005-03-08"},
        {"CDate('3/8/2005 14:00')", "text 2005-03-08 14:00:00"},
        {"CDate(38419.5)", "text 2005-03-08 12:00:00"},
        {"CDate('2005-02-30')", "error 函数 CDate"},
    });
}

TEST_F(JetFunctionsTest, TodayAndNowAreLocalAndReplaceTheEnginesArgumentlessForms)
{
    // Date(), Now() and Time() without arguments give the local date and time. Only the length of
    // Now and Time is checked, since their seconds move.
    EXPECT_EQ(evaluate("Date()"), "text " + QDate::currentDate().toString("yyyy-MM-dd"));
    EXPECT_EQ(evaluate("Now()").size(), QString("text 2005-03-08 14:05:09").size());
    EXPECT_EQ(evaluate("Time()").size(), QString("text 14:05:09").size());
    // The engine's own forms with arguments still work.
    EXPECT_EQ(evaluate("date('2005-03-08 10:00')"), "text 2005-03-08");
}

TEST_F(JetFunctionsTest, Text)
{
    // Len counts characters, not bytes: two CJK characters plus three letters give 5, and 12.5 is
    // read as the text "12.5". Mid counts from 1; a start past the end gives empty text and start
    // 0 is an error. InStr's fourth argument 1 ignores case, and an empty search gives 1. Trim
    // strips only spaces, so the tab stays. String repeats the first character of text, or the
    // character with the given code. Str keeps a leading space for a non-negative number.
    check({
        {"Len('张三abc')", "integer 5"},
        {"Len(12.5)", "integer 4"},
        {"Len(NULL)", "null "},
        {"Mid('abcdef', 2, 3)", "text bcd"},
        {"Mid('abcdef', 4)", "text def"},
        {"Mid('abc', 5, 2)", "text "},
        {"Mid('abc', 0, 1)", "error 函数 Mid"},
        {"Left('市场大厅', 2)", "text 市场"},
        {"Right('abc', 5)", "text abc"},
        {"Left('abc', -1)", "error 函数 Left"},
        {"InStr('abcabc', 'c')", "integer 3"},
        {"InStr(4, 'abcabc', 'c')", "integer 6"},
        {"InStr('abc', 'C')", "integer 0"},
        {"InStr(1, 'abc', 'C', 1)", "integer 3"},
        {"InStr('abc', '')", "integer 1"},
        {"InStr(NULL, 'a')", "null "},
        {"UCase('abc') || LCase('DEF')", "text ABCdef"},
        {"'[' || Trim('  a b  ') || '|' || LTrim('  a ') || '|' || RTrim(' a  ') || ']'", "text [a b|a | a]"},
        {"length(Trim(char(9) || 'a '))", "integer 2"},
        {"'[' || Space(3) || String(3, '*x') || String(2, 65) || ']'", "text [   ***AA]"},
        {"Str(12) || '|' || Str(-1.5)", "text  12|-1.5"},
        {"CStr(2.5) || '|' || CStr(3.0) || '|' || CStr(7)", "text 2.5|3|7"},
    });
}

TEST_F(JetFunctionsTest, NumbersAndConversions)
{
    // Val skips spaces even inside the digits, stops at the first other character and reads &H
    // hex. CInt rounds half to even (2.5 to 2, 3.5 to 4, -2.5 to -2) and overflows past the 16-bit
    // range. CCur keeps four decimals. Int rounds down and Fix rounds toward zero.
    check({
        {"Val('  1 2 3abc')", "integer 123"},
        {"Val('12.5kg')", "real 12.5"},
        {"Val('abc')", "integer 0"},
        {"Val('&H1F')", "integer 31"},
        {"Val('-.5')", "real -0.5"},
        {"CInt(2.5)", "integer 2"},
        {"CInt(3.5)", "integer 4"},
        {"CInt('-2.5')", "integer -2"},
        {"CInt(40000)", "error 溢出"},
        {"CInt('abc')", "error 类型不匹配"},
        {"CLng(2147483647.4)", "integer 2147483647"},
        {"CDbl('1.25')", "real 1.25"},
        {"CCur(1.23456)", "real 1.2346"},
        {"Int(-2.5)", "integer -3"},
        {"Fix(-2.5)", "integer -2"},
        {"Int('2.7')", "integer 2"},
        {"Abs(-3)", "integer 3"},
        {"Abs(-2.5)", "real 2.5"},
        {"Sgn(-0.1)", "integer -1"},
        {"Sgn(0)", "integer 0"},
        // Round is Jet's: half to even, on the decimal value.
        {"Round(2.5)", "integer 2"},
        {"Round(3.5)", "integer 4"},
        {"Round(2.675, 2)", "real 2.68"},
        {"Round(2.665, 2)", "real 2.66"},
        {"Round(1.2345, -1)", "error 函数 Round"},
        {"Round(NULL, 2)", "null "},
    });
}

TEST_F(JetFunctionsTest, NullHandling)
{
    // IIf treats NULL as false and the text '1' as true, but refuses non-numeric text. Its result
    // takes the type of the branch it picks. Nz with no second argument gives empty text, and
    // IsNull of an empty string is 0.
    check({
        {"IIf(1 > 2, 'a', 'b')", "text b"},
        {"IIf(NULL, 'a', 'b')", "text b"},
        {"IIf('1', 'yes', 'no')", "text yes"},
        {"IIf(True, 5, 'x')", "integer 5"},
        {"IIf('x', 1, 2)", "error 函数 IIf"},
        {"Nz(NULL, 0)", "integer 0"},
        {"Nz(NULL)", "text "},
        {"Nz('a', 'b')", "text a"},
        {"IsNull(NULL)", "integer 1"},
        {"IsNull('')", "integer 0"},
    });
}

TEST_F(JetFunctionsTest, FormatDates)
{
    // Short Date and General Date use dots. m and d print without leading zeros, and mm right
    // after hh means minutes. Quoted text passes into the output, and q is the quarter. Text that
    // is no date comes back unchanged.
    check({
        {"Format('2005-03-08', 'yyyy.mm.dd')", "text 2005.03.08"},
        {"Format('2005-03-08', 'Short Date')", "text 2005.03.08"},
        {"Format('2005-03-08', 'yyyymmdd')", "text 20050308"},
        {"Format('2005-03-08', 'yyyy年m月d日')", "text 2005年3月8日"},
        {"Format('2005-03-08 14:05:09', 'yyyy-mm-dd hh:nn:ss')", "text 2005-03-08 14:05:09"},
        {"Format('2005-03-08 14:05:09', 'hh:mm')", "text 14:05"},
        {"Format('2005-03-08 14:05:09', 'h:nn AM/PM')", "text 2:05 PM"},
        {"Format('2005-03-08', 'dddd \"第\"q\"季度\"')", "text 星期二 第1季度"},
        {"Format('2005-03-08 14:05:09', 'General Date')", "text 2005.03.08 14:05:09"},
        {"Format(38419, 'yyyy-mm-dd')", "text 2005-03-08"},
        {"Format('no date', 'yyyy')", "text no date"},
    });
}

TEST_F(JetFunctionsTest, FormatNumbers)
{
    // Rounding is half away from zero on the decimal value: 2.675 gives 2.68, 0.125 gives 0.13,
    // -2.5 gives -3. -0.001 rounds to 0.00 with no sign. A trailing comma divides by a thousand.
    // Sections split by ; choose the positive, negative and zero patterns. Text that is no number
    // passes unchanged, and NULL stays null.
    check({
        {"Format(1234.5, '0.00')", "text 1234.50"},
        {"Format(1234.5, '#,##0.00')", "text 1,234.50"},
        {"Format(1234567, '#,##0')", "text 1,234,567"},
        {"Format(2.675, '0.00')", "text 2.68"},
        {"Format(0.125, '0.00')", "text 0.13"},
        {"Format(-2.5, '0')", "text -3"},
        {"Format(-0.001, '0.00')", "text 0.00"},
        {"Format(0, '0.00')", "text 0.00"},
        {"Format(5, '000')", "text 005"},
        {"Format(0.256, '0.0%')", "text 25.6%"},
        {"Format(1234, '0,')", "text 1"},
        {"Format(-5, '0;(0)')", "text (5)"},
        {"Format(0, '0;(0);\"零\"')", "text 零"},
        {"Format(1.5, '#.##')", "text 1.5"},
        {"Format(123456, '000-000')", "text 123-456"},
        {"Format('12.5', 'Fixed')", "text 12.50"},
        {"Format(1234.5, 'Standard')", "text 1,234.50"},
        {"Format(12.5)", "text 12.5"},
        {"Format('abc', '0.00')", "text abc"},
        {"Format(NULL, '0')", "null "},
    });
}

TEST_F(JetFunctionsTest, FunctionsWorkOnColumnsInStatements)
{
    connection.execute("CREATE TABLE NM_001 (TWBH VARCHAR(10), YZXM VARCHAR(20), KSRQ DATE, ZYQX INTEGER)");
    connection.execute("INSERT INTO NM_001 VALUES ('A1', 'O''Brien', '2024-01-31', 1)");
    connection.execute("INSERT INTO NM_001 VALUES ('A2', NULL, NULL, NULL)");
    // Row A1: one month from 2024-01-31 is 2024-02-29. Row A2's NULLs turn YZXM into the Nz
    // default and leave DateAdd, and so Format, empty, which is why the expected text ends with a
    // space.
    auto statement =
        connection.prepare("SELECT TWBH & ':' & Nz(YZXM, '空摊位'), Format(DateAdd('m', ZYQX, KSRQ), "
                           "'yyyy.mm.dd') FROM NM_001 WHERE Left(TWBH, 1) = 'A' ORDER BY TWBH");
    QStringList rows;
    while (statement->step())
        rows << statement->text(0) + " " + statement->text(1);
    EXPECT_EQ(rows, (QStringList{"A1:O'Brien 2024.02.29", "A2:空摊位 "}));
}

} // namespace
