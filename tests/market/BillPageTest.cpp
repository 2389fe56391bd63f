// The bill page on the catalogue's layouts, the receipt and invoice pages read back from PDF, the
// printer offset and the signatory dialog.
#include "BillFixture.h"

#include "app/ConfigFiles.h"
#include "market/BillPage.h"
#include "market/BillPrintOffset.h"
#include "market/ReceiptBill.h"
#include "market/forms/SignatoryDlg.h"
#include "platform/error/AppError.h"
#include "platform/ini/IniFile.h"
#include "support/PdfText.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPdfWriter>

using namespace dorvex;
using namespace dorvex::market;

namespace {

class BillPageTest : public BillFixture
{
protected:
    // BILL_SET and BILL_FLD, the bill layouts, are changed through the system connection, not the
    // application one.
    void system(const QString& sql) { modules.SysADOConnection.execute(sql); }

    // BILL_SET and BILL_FLD keep what they last read, so after a change to the layouts both are
    // refreshed before a BillPage is built from them.
    void rereadCatalogue()
    {
        modules.BILL_SET.refresh();
        modules.BILL_FLD.refresh();
    }

    // A receipt with a line of each kind the page shows, and a remark.
    void writeReceipt(const QString& number, const QString& lastAmount = QStringLiteral("50"))
    {
        // Writes the receipt's header, with the payer's quote doubled in the SQL; only the number
        // is bound.
        app(QStringLiteral("INSERT INTO NM_009 (PJBH, SSGQ, TWBH, KPRQ, JKDW, ZG, KJ, SKR) VALUES "
                           "(?, '东区', 'A1', '2024-03-05', '欧''布赖恩', '王建国', '李秀英', '张丽')"),
            {number});
        // The four lines bind the number four times and lastAmount last, as the fine's amount; 108
        // is 12 × 1.5 over 6 months, 60 is 10 × 6, and 47.5 is 12.5 × 3.8.
        app(QStringLiteral("INSERT INTO NM_010 (PJBH, FYMC, QX, JLDW, SL, DJ, JE, BZ) VALUES "
                           "(?, '卫生费', 6, '平米', 12, 1.5, 108, ''), (?, '治安费', 6, '月', NULL, 10, 60, ''), "
                           "(?, '水费', NULL, '吨', 12.5, 3.8, 47.5, '三月'), (?, '罚款', NULL, '次', NULL, 50, ?, '占道')"),
            {number, number, number, number, lastAmount});
    }

    QString pdfOf(const BillPage& page)
    {
        // Each call overwrites the same bill.pdf in the data folder before its text is read back.
        const QString file = dataFolder.filePath(QStringLiteral("bill.pdf"));
        page.printJob(QStringLiteral("票据")).writePdf(file);
        return test::pdfText(file);
    }
};

void expectInsideTheBand(const BillPage& page)
{
    // Boxes are numbered from 1 to boxCount, and each must end inside the band on both axes.
    for (int number = 1; number <= page.boxCount(); ++number) {
        const BillBox& box = page.box(number);
        EXPECT_LE(box.position.x() + box.width(), BillPage::BandWidth) << box.name.toStdString();
        EXPECT_LE(box.position.y() + box.height(), BillPage::BandHeight) << box.name.toStdString();
    }
}

} // namespace

// The items are inserted as 5, 1, 2; the page orders them by number and renumbers them 1 to 3, so
// item 5 becomes box 3, named Memo3, at its position (300, 30).
TEST_F(BillPageTest, BoxesFollowTheItemsOrderNotTheirNumbers)
{
    system(QStringLiteral("INSERT INTO BILL_SET (票据标识, 票据名称) VALUES ('PJ_T', '试验')"));
    system(QStringLiteral("INSERT INTO BILL_FLD (票据标识, 数据项序号, 数据项名称, 字符个数, 水平位置, 垂直位置) VALUES "
                          "('PJ_T', 5, '丙', 4, 300, 30), ('PJ_T', 1, '甲', 4, 100, 10), ('PJ_T', 2, '乙', 4, 200, 20)"));
    rereadCatalogue();

    BillPage page = BillPage::fromCatalogue(QStringLiteral("PJ_T"));
    ASSERT_EQ(page.boxCount(), 3);
    EXPECT_EQ(page.box(3).position, QPoint(300, 30));
    EXPECT_EQ(page.box(3).name, QStringLiteral("Memo3"));

    // A box takes 8 px per byte of width and 16 px per line: 2024 at width 4 is one line, 32 × 16,
    // and 25 汉 at width 40 wrap into two lines on a 40-byte box, 320 × 32.
    page.fill(1, QString(), 40);
    page.fill(2, QStringLiteral("2024"), 4);
    page.fill(3, QString(25, QChar(0x6c49)), 40);
    EXPECT_EQ(page.box(1).height(), 0) << "an empty box prints nothing";
    EXPECT_EQ(page.box(2).height(), 16);
    EXPECT_EQ(page.box(2).width(), 32);
    EXPECT_EQ(page.box(3).height(), 32);
    EXPECT_EQ(page.box(3).width(), 320);

    try {
        // Box 4 does not exist on a three-item layout, so filling it throws an AppError naming the
        // layout and the missing item.
        page.fill(4, QStringLiteral("x"), 4);
        ADD_FAILURE() << "a fourth box was filled";
    } catch (const AppError& error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("票据“PJ_T”只有3个数据项，没有第4项，不能打印。请在票据调整中补上它的数据项。"));
    }
}

TEST_F(BillPageTest, AMissingOrShortLayoutPrintsNothing)
{
    writeReceipt(QStringLiteral("R1"));
    // The receipt layout PJ_001 loses its twelfth item, and the invoice layout PJ_002 is removed
    // from both tables.
    system(QStringLiteral("DELETE FROM BILL_FLD WHERE 票据标识='PJ_001' AND 数据项序号=12"));
    system(QStringLiteral("DELETE FROM BILL_FLD WHERE 票据标识='PJ_002'"));
    system(QStringLiteral("DELETE FROM BILL_SET WHERE 票据标识='PJ_002'"));
    rereadCatalogue();

    try {
        receiptBillPage(modules.UserADOConnection, QStringLiteral("R1"));
        ADD_FAILURE() << "a receipt printed on 11 items";
    } catch (const AppError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("没有第12项"))) << error.message().toStdString();
    }
    try {
        // The error names the missing layout, although no invoice I1 was written either.
        invoiceBillPage(modules.UserADOConnection, QStringLiteral("I1"));
        ADD_FAILURE() << "an invoice printed without its layout";
    } catch (const AppError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("票据描述中没有标识为“PJ_002”的记录！"));
    }
}

TEST_F(BillPageTest, ReceiptPageReadsBackWithItsPayerLinesAndCapitalTotal)
{
    writeReceipt(QStringLiteral("R1"));
    // A fifth line with only a fee name and an amount.
    app(QStringLiteral("INSERT INTO NM_010 (PJBH, FYMC, JE) VALUES ('R1', '电费', 1000)")); // a fifth line
    const BillPage page = receiptBillPage(modules.UserADOConnection, QStringLiteral("R1"));
    expectInsideTheBand(page);
    // Boxes 1 to 3 carry the year, month and day of the receipt date 2024-03-05.
    EXPECT_EQ(page.box(1).lines, QStringList{QStringLiteral("2024")});
    EXPECT_EQ(page.box(2).lines, QStringList{QStringLiteral("3")});
    EXPECT_EQ(page.box(3).lines, QStringList{QStringLiteral("5")});

    const QString text = pdfOf(page);
    // 0 0 1 0 8 0 0 is the 108 of the 卫生费 line in seven digit places, and the capitals come from
    // the total.
    for (const QString& expected :
         {QStringLiteral("欧'布赖恩"), QStringLiteral("卫生费"), QStringLiteral("0 0 1 0 8 0 0"), QStringLiteral("占道"),
          QStringLiteral("壹"), QStringLiteral("贰"), QStringLiteral("陆"), QStringLiteral("伍"),
          QStringLiteral("王建国"), QStringLiteral("张丽")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " in\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("电费"))) << "only the first four lines print";
    // The total counts every line: 108 + 60 + 47.50 + 50 + 1000 = 1265.50.
    EXPECT_EQ(page.box(9).lines.join(QString()).simplified(),
              QStringLiteral("壹 贰 陆 伍 伍 零"));
}

TEST_F(BillPageTest, AnAmountPastTheFormsPlacesIsRefusedBeforeAnythingPrints)
{
    // A fine of 100000 takes the total past the five places left of the point, so building the
    // page throws and no PDF is written.
    writeReceipt(QStringLiteral("R1"), QStringLiteral("100000"));
    try {
        receiptBillPage(modules.UserADOConnection, QStringLiteral("R1"));
        ADD_FAILURE() << "printed";
    } catch (const AppError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("99999.99"))) << error.message().toStdString();
    }
}

TEST_F(BillPageTest, InvoicePageShowsBothTotalsInsideTheBand)
{
    // The invoice date 2024-12-31 puts 12 in box 2, and the total 1800 + 234.5 = 2034.50 fills box
    // 10 as eight spaced digits, with 贰, 叁 and 肆 among the capitals.
    app(QStringLiteral("INSERT INTO NM_012 (PJBH, SSGQ, TWBH, KPRQ, FKF, SKF, KPR, SKR, KPDW) VALUES "
                       "('I1', '东区', 'A1', '2024-12-31', '欧''布赖恩', '泰和市场', '刘海燕', '张丽', '泰和市场管理处')"));
    app(QStringLiteral("INSERT INTO NM_013 (PJBH, FWXM, ZY, JLDW, SL, DJ, JE) VALUES "
                       "('I1', '摊位租金', '2024.01.01至2024.06.30', '月', 6, 300, 1800), "
                       "('I1', '场地管理费', '', '年', 1, 234.5, 234.5)"));
    const BillPage page = invoiceBillPage(modules.UserADOConnection, QStringLiteral("I1"));
    expectInsideTheBand(page);
    EXPECT_EQ(page.box(2).lines, QStringList{QStringLiteral("12")});
    EXPECT_EQ(page.box(10).lines, QStringList{QStringLiteral("0 0 2 0 3 4 5 0")});
    const QString text = pdfOf(page);
    for (const QString& expected : {QStringLiteral("泰和市场管理处"), QStringLiteral("摊位租金"),
                                    QStringLiteral("贰"), QStringLiteral("叁"), QStringLiteral("肆"),
                                    QStringLiteral("刘海燕")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " in\n" << text.toStdString();
}

TEST_F(BillPageTest, PrinterOffsetsAreKeptPerPrinterAndNeverMoveAPdf)
{
    // A printer with no saved offset gets the zero BillOffset; the offsets of two printers are set
    // and read back separately.
    EXPECT_EQ(billPrintOffset(QStringLiteral("Office")), BillOffset{});
    setBillPrintOffset(QStringLiteral("Office"), {1.5, -2});
    setBillPrintOffset(QStringLiteral("Back room"), {0, 3});
    EXPECT_EQ(billPrintOffset(QStringLiteral("Office")), (BillOffset{1.5, -2}));
    EXPECT_EQ(billPrintOffset(QStringLiteral("Back room")), (BillOffset{0, 3}));

    QPdfWriter pdf(dataFolder.filePath(QStringLiteral("x.pdf")));
    // A PDF writer gets no offset, even after offsets were saved.
    EXPECT_EQ(billPrintOffsetFor(&pdf), QPointF());
}

TEST_F(BillPageTest, SignatoryDialogEditsTheSectionOfItsModeAndSavesOnEveryClose)
{
    // The receipt signatories are set first, so the dialog opens with them in Edit1 to Edit3.
    config::setReceiptSignatories({QStringLiteral("王建国"), QStringLiteral("李秀英"), QStringLiteral("张丽")});
    {
        TSignatoryDlg receipts(ManageModeType::Receipts);
        EXPECT_FALSE(receipts.isInvoiceMode());
        EXPECT_TRUE(receipts.PayeeEdit->isHidden());
        EXPECT_EQ(receipts.Edit1->text(), QStringLiteral("王建国"));
        EXPECT_EQ(receipts.Edit3->text(), QStringLiteral("张丽"));
        receipts.show();
        receipts.Edit2->setText(QStringLiteral("周会计"));
        receipts.close(); // the window's close button
    }
    // Closing with the window's button saved Edit2 as the receipt accountant.
    EXPECT_EQ(config::receiptSignatories().accountant, QStringLiteral("周会计"));

    {
        // In invoice mode the payee box shows and the first label reads 开票人：.
        TSignatoryDlg invoices(ManageModeType::Invoices);
        EXPECT_FALSE(invoices.PayeeEdit->isHidden());
        EXPECT_EQ(invoices.Label1->text(), QStringLiteral("开票人："));
        invoices.show();
        invoices.PayeeEdit->setText(QStringLiteral("泰和市场"));
        invoices.Edit3->setText(QStringLiteral("市场管理处"));
        invoices.BtnExit->click();
    }
    // The invoice fields are read back from the desktop INI file: the payee, and Edit3 as 开票单位,
    // both in the 统一发票 section.
    const ini::IniFile ini(config::shellDesktopPath());
    EXPECT_EQ(ini.readString(QStringLiteral("统一发票"), QStringLiteral("收款方")), QStringLiteral("泰和市场"));
    EXPECT_EQ(ini.readString(QStringLiteral("统一发票"), QStringLiteral("开票单位")), QStringLiteral("市场管理处"));
    EXPECT_EQ(ini.readString(QStringLiteral("收款收据"), QStringLiteral("主管")), QStringLiteral("王建国"))
        << "the other section is left as it was";
}
