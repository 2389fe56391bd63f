// The invoice window: a new invoice starts with the stall's rent as its first line, amounts are
// quantity times price, at most three lines, printed with both totals.
#include "BillFixture.h"
#include "BillWindowHelpers.h"

#include "app/ConfigFiles.h"
#include "market/InvoiceBook.h"
#include "market/ReceiptBill.h"
#include "market/forms/BillWindows.h"
#include "market/forms/InvoiceForm.h"
#include "platform/db/Field.h"
#include "platform/ui/DbEdit.h"

#include <QPushButton>

using namespace dorvex;
using namespace bill_window;

namespace {

class InvoiceWindowTest : public BillFixture
{
protected:
    void SetUp() override
    {
        BillFixture::SetUp();
        // A term of 12 becomes the first line's quantity; at a price of 300 the amount is 3600.
        app(QStringLiteral("UPDATE NM_001 SET ZYQX=12 WHERE TWBH='A1'"));
        // The last two entries are the ones the saved invoice is checked against, as SKF and KPDW.
        config::setInvoiceSignatories({QStringLiteral("刘海燕"), QStringLiteral("张丽"), QStringLiteral("泰和市场管理处"),
                                       QStringLiteral("泰和市场")});
    }

    std::unique_ptr<TInvoiceForm> openForm()
    {
        // Each window is opened on stall A1 of the 东区 area.
        auto form = std::make_unique<TInvoiceForm>(QStringLiteral("东区"), QStringLiteral("A1"));
        form->show();
        return form;
    }
};

} // namespace

TEST_F(InvoiceWindowTest, EnterAfterANewNumberSavesTheInvoiceWithTheRentAsItsFirstLine)
{
    auto form = openForm();
    addBill(*form, QStringLiteral("10234501"));

    EXPECT_EQ(count("SELECT COUNT(*) FROM NM_012 WHERE PJBH='10234501' AND FKF='欧''布赖恩' AND SKF='泰和市场' "
                    "AND KPDW='泰和市场管理处' AND KSRQ='2024-01-01' AND KPRQ='2024-03-05'"),
              1);
    EXPECT_FALSE(form->book().lineEditing()) << "the first line is saved at once";
    EXPECT_EQ(value("SELECT FWXM || '/' || JLDW || '/' || SL || '/' || DJ || '/' || JE FROM NM_013 "
                    "WHERE PJBH='10234501'")
                  .toString(),
              QStringLiteral("摊位租金/年/12/300/3600"))
        << "the first item with the unit of the last";

    // Box 9 holds the amount in eight positions: two blanks, then 3600 digit by digit in capital
    // numerals, joined by three spaces.
    const market::BillPage page = market::invoiceBillPage(modules.UserADOConnection, QStringLiteral("10234501"));
    const QString b = QStringLiteral("  ");
    EXPECT_EQ(page.box(9).lines.join(QString()),
              (QStringList{b, b, QStringLiteral("叁"), QStringLiteral("陆"), QStringLiteral("零"),
                           QStringLiteral("零"), QStringLiteral("零"), QStringLiteral("零")})
                  .join(QStringLiteral("   ")));

    // Another quantity gives another amount; Enter in 数量 saves the line.
    choose(*form, QStringLiteral("场地管理费"));
    // The typed quantity stays in the box until Enter saves the line, giving 6 × 300 = 1800.
    typeIntoLine(*form, QStringLiteral("SL"), QStringLiteral("6"));
    QTest::keyClick(form->lineControl(0, QStringLiteral("SL")), Qt::Key_Return);
    EXPECT_EQ(value("SELECT FWXM || '/' || JE FROM NM_013").toString(), QStringLiteral("场地管理费/1800"));
}

TEST_F(InvoiceWindowTest, AFourthLineIsRefusedAndAStallWithoutTermGivesNoAmount)
{
    // With no term, lines get no quantity and an amount of 0, as the "3/0/0" check shows.
    app(QStringLiteral("UPDATE NM_001 SET ZYQX=NULL WHERE TWBH='A1'"));
    auto form = openForm();
    addBill(*form, QStringLiteral("I1"));
    // Two more add-and-save pairs bring the invoice to three lines, the most allowed.
    form->BtnAddClick();
    form->BtnSaveClick();
    form->BtnAddClick();
    form->BtnSaveClick();
    EXPECT_EQ(value("SELECT COUNT(*) || '/' || COUNT(SL) || '/' || SUM(JE) FROM NM_013").toString(),
              QStringLiteral("3/0/0"));

    prompter.answer(ui::Answer::Ok);
    // A fourth add is refused with a message, and the line count stays at three.
    QTest::mouseClick(form->BtnAdd, Qt::LeftButton);
    EXPECT_EQ(prompter.messages(), QStringList{QStringLiteral("一张统一发票、上最多只能打印3项费用！")});
    EXPECT_EQ(count("SELECT COUNT(*) FROM NM_013"), 3);
}

TEST_F(InvoiceWindowTest, SignatoriesAreEditedInTheInvoiceSection)
{
    auto form = openForm();
    // The settings dialog's first line edit must be visible and show the payee set up in SetUp.
    prompter.answerModal([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("参数设置"));
        auto* payee = dialog.findChild<QLineEdit*>();
        ASSERT_NE(payee, nullptr);
        EXPECT_FALSE(payee->isHidden());
        EXPECT_EQ(payee->text(), QStringLiteral("泰和市场"));
    });
    QTest::mouseClick(form->BtnSettings, Qt::LeftButton);
}

TEST_F(InvoiceWindowTest, AStallWithoutALeaseStartGetsInvoicesWithoutOne)
{
    // Both NULL and an empty start must give an invoice whose KSRQ is NULL, with no message shown.
    for (const char* start : {"NULL", "''"}) {
        SCOPED_TRACE(start);
        app(QStringLiteral("UPDATE NM_001 SET KSRQ=%1 WHERE TWBH='A1'").arg(QString::fromLatin1(start)));
        // The number comes from the text's length (N4 and N2), so the two invoices do not collide.
        const QString number = QStringLiteral("N%1").arg(QString::fromLatin1(start).size());
        auto form = openForm();
        addBill(*form, number);
        EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.messages().value(0).toStdString();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM NM_012 WHERE PJBH='%1' AND KSRQ IS NULL")
                            .arg(number)),
                  1);
    }
}
