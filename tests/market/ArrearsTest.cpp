/*
 * Checks how months of rent fall due and what each stall owes. monthsDue is tested alone on dates;
 * after that, the fixture empties the stall and invoice tables, stall() and paid() insert a stall
 * or a one-line invoice, and owing() runs findArrears on the user connection for a given day. The
 * resulting rows are then graded, summarised and printed.
 */
#include "app/DesktopDataFolder.h"
#include "support/PdfText.h"

#include "market/ArrearsList.h"
#include "platform/text/Currency.h"

#include <QTemporaryDir>

using namespace dorvex;
using namespace dorvex::market;

// A month falls due on the start's day of the next month, or on that month's last day when it has
// no such day: from 31 January, 28 February makes one month, 30 March is still one, and 31 March
// makes two.
TEST(Arrears, MonthsFallDueOnTheSameDayOfTheNextMonthUpToTheTerm)
{
    const struct
    {
        QDate start;
        int term;
        QDate on;
        int months;
    } cases[] = {
        {QDate(2026, 1, 15), 12, QDate(2026, 1, 14), 0}, // before the start
        {QDate(2026, 1, 15), 12, QDate(2026, 1, 15), 0}, // the first day: nothing yet
        {QDate(2026, 1, 15), 12, QDate(2026, 2, 14), 0}, // a part month
        {QDate(2026, 1, 15), 12, QDate(2026, 2, 15), 1},
        {QDate(2026, 1, 15), 12, QDate(2026, 12, 14), 10},
        {QDate(2026, 1, 15), 3, QDate(2026, 12, 14), 3}, // capped at the term
        {QDate(2026, 1, 31), 12, QDate(2026, 2, 28), 1}, // a shorter month ends on its last day
        {QDate(2026, 1, 31), 12, QDate(2026, 3, 30), 1},
        {QDate(2026, 1, 31), 12, QDate(2026, 3, 31), 2},
        {QDate(2025, 11, 20), 24, QDate(2026, 1, 20), 2}, // across the year
        {QDate(2026, 1, 15), 0, QDate(2026, 12, 14), 0},  // a term of 0
        {QDate(), 12, QDate(2026, 12, 14), 0},            // no start date
    };
    for (const auto& c : cases)
        EXPECT_EQ(monthsDue(c.start, c.term, c.on), c.months)
            << c.start.toString(Qt::ISODate).toStdString() << " " << c.on.toString(Qt::ISODate).toStdString();
}

namespace {

// The seed's market with no stalls or invoices; each case adds its own.
class ArrearsTest : public DesktopDataFolder
{
protected:
    // Emptying the three tables leaves only the rows each case adds, so the sums and counts in the
    // expectations come from those rows alone.
    void SetUp() override
    {
        DesktopDataFolder::SetUp();
        openApplicationDatabase();
        for (const char* table : {"NM_001", "NM_012", "NM_013"})
            app(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    }

    void stall(const QString& number, const QString& owner, const QVariant& start, int term, const QString& rent)
    {
        // The rent goes through Currency::parse and is stored as a double; the parse is assumed to
        // succeed.
        app(QStringLiteral("INSERT INTO NM_001 (SSGQ, TWBH, YZXM, KSRQ, ZYQX, YZJG) VALUES ('蔬菜区', ?, ?, ?, ?, ?)"),
            {number, owner, start, term, Currency::parse(rent)->toDouble()});
    }

    // An invoice of the stall with one line.
    void paid(const QString& number, const QVariant& leaseStart, const QDate& written, const QString& item,
              const QString& amount)
    {
        // Bill numbers run F1, F2 and so on within a test, so every invoice has its own number.
        const QString bill = QStringLiteral("F%1").arg(++bills_);
        app(QStringLiteral("INSERT INTO NM_012 (PJBH, SSGQ, TWBH, KSRQ, KPRQ) VALUES (?, '蔬菜区', ?, ?, ?)"),
            {bill, number, leaseStart, written});
        app(QStringLiteral("INSERT INTO NM_013 (PJBH, KPRQ, FWXM, JE) VALUES (?, ?, ?, ?)"),
            {bill, written, item, Currency::parse(amount)->toDouble()});
    }

    QList<StallArrears> owing(const QDate& on)
    {
        return findArrears(modules.UserADOConnection, on);
    }

    int bills_ = 0;
};

} // namespace

// From 15 January to 20 June five months have fallen due, on 15 February through 15 June. For A4
// only the 100.01 invoice counts against 5 × 100 = 500.00; the 卫生费 line, the 2025 lease's rent and
// the rent dated 14 January, before the lease, are left out. A3 paid more than its 500.50 due, and
// A5 with a blank owner, A6 without dates and A7 with a term of 0 owe nothing, which leaves four
// rows.
TEST_F(ArrearsTest, OwesWhatThePassedMonthsCostLessTheRentPaidForThisLeaseExactToTheFen)
{
    const QDate start(2026, 1, 15);
    const QDate on(2026, 6, 20); // five months passed
    stall("A1", "张三", start, 12, "333.33");  // nothing paid
    stall("A2", "李四", start, 12, "333.33");  // paid two months, in two invoices
    paid("A2", start, QDate(2026, 1, 15), DefaultRentItem, "333.33");
    paid("A2", start, QDate(2026, 2, 15), DefaultRentItem, "333.33");
    stall("A3", "王五", start, 12, "100.10");  // paid ahead: owes nothing
    paid("A3", start, QDate(2026, 1, 15), DefaultRentItem, "1201.20");
    stall("A4", "赵六", start, 12, "100.00");  // other items and another lease's rent do not count
    paid("A4", start, QDate(2026, 2, 1), QStringLiteral("卫生费"), "500.00");
    paid("A4", QDate(2025, 1, 15), QDate(2025, 3, 1), DefaultRentItem, "500.00");
    paid("A4", QVariant(), QDate(2026, 3, 1), DefaultRentItem, "100.01"); // no lease date: by its day
    paid("A4", QVariant(), QDate(2026, 1, 14), DefaultRentItem, "100.00"); // before the lease
    stall("A5", "  ", start, 12, "100.00");  // free
    stall("A6", "孙七", QVariant(), 12, "100.00");  // no dates
    stall("A7", "周八", start, 0, "100.00");  // a term of 0
    stall("A8", "吴九", start, 12, "0.03");  // three fen a month, paid one fen
    paid("A8", start, QDate(2026, 1, 15), DefaultRentItem, "0.01");

    const QList<StallArrears> list = owing(on);
    ASSERT_EQ(list.size(), 4);
    const struct
    {
        const char* number;
        const char* due;
        const char* paid;
        const char* owed;
        // The expected counts equal the amount owed divided by the monthly rent, rounded up:
        // 399.99 / 100 gives 4, and 0.14 / 0.03 gives 5.
        int monthsOwed;
    } expected[] = {
        {"A1", "1666.65", "0.00", "1666.65", 5},
        {"A2", "1666.65", "666.66", "999.99", 3},
        {"A4", "500.00", "100.01", "399.99", 4},
        {"A8", "0.15", "0.01", "0.14", 5},
    };
    for (int i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(expected[i].number);
        EXPECT_EQ(list[i].number, QString::fromUtf8(expected[i].number));
        // Due is compared at four decimals, so 5 × 333.33 must come out as exactly 1666.6500, with
        // no fraction of a fen left over from the double rent.
        EXPECT_EQ(list[i].due.toString(4), Currency::parse(QString::fromUtf8(expected[i].due))->toString(4));
        EXPECT_EQ(list[i].paid.toString(2), QString::fromUtf8(expected[i].paid));
        EXPECT_EQ(list[i].owed.toString(2), QString::fromUtf8(expected[i].owed));
        EXPECT_EQ(list[i].monthsOwed, expected[i].monthsOwed);
    }
    // A1 owes five months, so it grades More; with 1333.32 paid it owes 333.33, one month's rent,
    // and with 1666.65 paid it owes nothing, since arrearsOf recomputes the figures from the
    // changed paid amount.
    EXPECT_EQ(arrearsGrade(list[0]), ArrearsGrade::More);
    StallArrears oneMonth = list[0];
    oneMonth.paid = *Currency::parse("1333.32");
    EXPECT_EQ(arrearsGrade(arrearsOf(oneMonth, on)), ArrearsGrade::OneMonth);
    oneMonth.paid = *Currency::parse("1666.65");
    EXPECT_EQ(arrearsGrade(arrearsOf(oneMonth, on)), ArrearsGrade::PaidUp);
}

// One stall at 200.00 from 15 January has two months due by 15 March, so 400.00, and the owner's
// quote must reach the PDF text as typed.
TEST_F(ArrearsTest, TheListPrintsAndExportsWithItsSummary)
{
    stall("A1", "O'Brien", QDate(2026, 1, 15), 12, "200.00");
    const QDate on(2026, 3, 15);
    const QList<StallArrears> list = owing(on);
    ASSERT_EQ(list.size(), 1);
    // The date is written with a two-digit month.
    EXPECT_EQ(arrearsSummary(list, on), QStringLiteral("截至2026年03月15日，共有 1 个摊位欠租金 400.00 元。"));

    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("欠费.pdf"));
    arrearsPrintJob(list, on).writePdf(pdf);
    const QString text = test::pdfText(pdf);
    for (const QString& expected : {QStringLiteral("欠费摊位"), QStringLiteral("欠费金额"), QStringLiteral("O'Brien"),
                                    QStringLiteral("400.00"), QStringLiteral("共有 1 个摊位")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
}
