/*
 * Tests the expiring-stall list, meaning stalls whose lease end date falls on or before the
 * computer's date plus seven days. The pure helpers build the limit, the query, the summary and
 * each entry. FindExpiringStalls runs the query on the application query and leaves it open on the
 * listed rows. ShowExpiringStalls stays silent when nothing is due unless asked, and then closes
 * the query and the connection; otherwise it opens a window whose text also goes to a print job. A
 * stall table missing from the catalogue throws without showing anything.
 */
#include "app/DesktopDataFolder.h"
#include "support/PdfText.h"

#include "app/Database.h"
#include "market/ExpiringStalls.h"
#include "market/forms/ShowDqyhForm.h"
#include "dictionary/Catalogue.h"
#include "platform/error/AppError.h"
#include "platform/print/PlainTextJob.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace dorvex;
using dorvex::test::PromptKind;

namespace {

// The application database open as the desktop leaves it, with an empty stall table.
class ExpiringStallsTest : public DesktopDataFolder
{
protected:
    void SetUp() override
    {
        DesktopDataFolder::SetUp();
        OpenCatalogueTables();
        openApplicationDatabase();
        // The stall table is emptied, so each test counts only the stalls it adds.
        app(QStringLiteral("DELETE FROM NM_001"));
    }

    // A stall whose lease ends the given number of days from today; no end date when null.
    void addStall(const QString& area, const QString& number, std::optional<int> daysFromToday)
    {
        // A null QVariant stores NULL as the end date, and such a stall never appears in the list.
        const QVariant end = daysFromToday ? QVariant(today.addDays(*daysFromToday)) : QVariant();
        app(QStringLiteral("INSERT INTO NM_001 (SSGQ, TWBH, JSRQ) VALUES (?, ?, ?)"), {area, number, end});
    }

    static QString dotted(const QDate& date) { return date.toString(QStringLiteral("yyyy.MM.dd")); }

    const QDate today = QDate::currentDate();
};

} // namespace

TEST(ExpiringStallsTexts, QuerySummaryAndEntryAreWrittenAsTheOfficeReadsThem)
{
    // The limit is seven days on: March 1 gives March 8, and December 28, 2004 gives January 4,
    // 2005.
    const QDate limit = expiryLimit(QDate(2005, 3, 1));
    EXPECT_EQ(limit, QDate(2005, 3, 8));
    EXPECT_EQ(expiringStallsSql(limit),
              QStringLiteral("SELECT * FROM NM_001 WHERE JSRQ<=#2005/03/08# ORDER BY SSGQ,TWBH"));
    EXPECT_EQ(expiringSummary(3, limit), QStringLiteral("提示：共有 3 个摊位在2005年03月08日前到期。"));
    EXPECT_EQ(expiringEntry(QStringLiteral("一区"), QStringLiteral("A-01"), QDate(2005, 3, 8)),
              QStringLiteral("所属管区：一区 摊位编号：A-01 到期时间：2005.03.08\r\n"));
    // Year end: the limit runs into the next year.
    EXPECT_EQ(expiryLimit(QDate(2004, 12, 28)), QDate(2005, 1, 4));
}

TEST_F(ExpiringStallsTest, ListsEndedLeasesAndThoseEndingWithinSevenDaysInclusiveInAreaAndNumberOrder)
{
    // Added out of order: the list must come out as A-01, A-02, B-01, by area and then by number.
    addStall(QStringLiteral("二区"), QStringLiteral("B-01"), -120);         // ended months ago
    addStall(QStringLiteral("一区"), QStringLiteral("A-02"), 7);            // the seventh day is due
    addStall(QStringLiteral("一区"), QStringLiteral("A-01"), 0);            // ends today
    addStall(QStringLiteral("一区"), QStringLiteral("A-03"), 8);            // one day too late
    addStall(QStringLiteral("一区"), QStringLiteral("A-04"), std::nullopt); // a free stall

    const std::optional<ExpiringStallsList> list = FindExpiringStalls(today);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->count, 3);
    EXPECT_EQ(list->summary, expiringSummary(3, today.addDays(7)));
    const QString expected = QStringLiteral("所属管区：一区 摊位编号：A-01 到期时间：%1\r\n\r\n"
                                            "所属管区：一区 摊位编号：A-02 到期时间：%2\r\n\r\n"
                                            "所属管区：二区 摊位编号：B-01 到期时间：%3\r\n\r\n")
                                 .arg(dotted(today), dotted(today.addDays(7)), dotted(today.addDays(-120)));
    EXPECT_EQ(list->text, expected);
    // The query stays open on the listed rows.
    EXPECT_TRUE(modules.UserADOQuery.isActive());
    EXPECT_EQ(modules.UserADOQuery.recordCount(), 3);
}

TEST_F(ExpiringStallsTest, TheLimitFollowsTheComputersDateNotTheWorkingDate)
{
    addStall(QStringLiteral("一区"), QStringLiteral("A-01"), 3);
    // The working date is moved five years either way; the stall due in three days is counted both
    // times.
    SysParam.WorkDate = today.addYears(-5);
    const auto list = FindExpiringStalls();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->count, 1);
    SysParam.WorkDate = today.addYears(5);
    EXPECT_EQ(FindExpiringStalls()->count, 1);
}

TEST_F(ExpiringStallsTest, NothingDueIsSilentUnlessAskedAndClosesTheApplicationConnection)
{
    addStall(QStringLiteral("一区"), QStringLiteral("A-01"), 30);

    // With nothing due and false passed, no prompt appears, yet the query and the application
    // connection are still closed.
    ShowExpiringStalls(false);
    EXPECT_TRUE(prompter.prompts().isEmpty());
    EXPECT_FALSE(modules.UserADOQuery.isActive());
    EXPECT_FALSE(modules.UserADOConnection.isOpen());

    prompter.answer(ui::Answer::Ok);
    ShowExpiringStalls(true);
    ASSERT_EQ(prompter.prompts().size(), 1);
    EXPECT_EQ(prompter.prompts().front().text, NothingExpiringMessage);
    EXPECT_EQ(prompter.prompts().front().caption, QStringLiteral("提示"));
    EXPECT_EQ(prompter.prompts().front().buttons, ui::Buttons::Ok);
}

TEST_F(ExpiringStallsTest, TheWindowShowsSummaryAndEveryEntryFollowedByAnEmptyLine)
{
    for (const char* number : {"A-01", "A-02", "A-03"})
        addStall(QStringLiteral("一区"), QString::fromLatin1(number), 1);

    QString title, summary, printed;
    QStringList lines;
    // Runs when the dialog opens. It reads the window's texts and then closes it through its close
    // button.
    prompter.answerModal([&](QDialog& dialog) {
        auto& form = dynamic_cast<TShowDqyhForm&>(dialog);
        title = form.windowTitle();
        summary = form.SummaryLabel->text();
        lines = form.Memo->toPlainText().split(QLatin1Char('\n'));
        printed = form.listText();
        EXPECT_TRUE(form.Memo->isReadOnly());
        form.BtnClose->click();
    });
    ShowExpiringStalls(false);

    EXPECT_EQ(title, QStringLiteral("到期客户显示"));
    EXPECT_EQ(summary, expiringSummary(3, today.addDays(7)));
    // Six lines and the end: every second one empty.
    ASSERT_EQ(lines.size(), 7);
    for (int line = 0; line < 6; ++line)
        EXPECT_EQ(lines[line].isEmpty(), line % 2 == 1) << line;
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("所属管区：一区 摊位编号：A-01")));

    // What "打印" prints, read back from the PDF: title, summary, the day printed, then the list.
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("list.pdf"));
    ExpiringStallsList list;
    list.summary = summary;
    list.text = printed;
    // A fixed print date, so the PDF text can be matched exactly.
    const print::PrintJob job = expiringListPrintJob(list, QDate(2026, 12, 12));
    EXPECT_EQ(job.title(), QStringLiteral("到期用户列表"));
    job.writePdf(pdf);
    const QString text = test::pdfText(pdf);
    for (const QString& heading :
         {QStringLiteral("到期用户列表"), summary, QStringLiteral("打印日期：2026.12.12")})
        EXPECT_TRUE(text.contains(heading)) << heading.toStdString() << " in " << text.toStdString();
    // The print-date line comes before the first entry.
    EXPECT_LT(text.indexOf(QStringLiteral("打印日期")), text.indexOf(QStringLiteral("所属管区")));
    EXPECT_EQ(text.count(QStringLiteral("所属管区：一区")), 3) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("到期时间：") + dotted(today.addDays(1))), 3) << text.toStdString();
}

TEST_F(ExpiringStallsTest, AStallTableMissingFromTheCatalogueOrTheDatabaseIsAnErrorWithoutAWindow)
{
    // NM_001 is removed from the DD_SET catalogue, and DD_SET is reopened so the change is seen.
    modules.SysADOConnection.execute(QStringLiteral("DELETE FROM DD_SET WHERE 数据集标识 = 'NM_001'"));
    modules.DD_SET.close();
    modules.DD_SET.open();
    EXPECT_THROW(ShowExpiringStalls(true), AppError);
    EXPECT_TRUE(prompter.prompts().isEmpty());
}
