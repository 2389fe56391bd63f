// The receipt window on a stall: new receipts, fee lines by the fee rules, the line limit,
// deleting, closing with unsaved work, and printing.
#include "BillFixture.h"
#include "BillWindowHelpers.h"

#include "app/ConfigFiles.h"
#include "market/ReceiptBook.h"
#include "market/forms/BillWindows.h"
#include "market/forms/ReceiptForm.h"
#include "platform/db/Field.h"
#include "platform/error/AppError.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbPanelGrid.h"
#include "platform/ui/PagePreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

using namespace dorvex;
using namespace bill_window;
using State = db::DataSet::State;

namespace {

// Each test opens the receipt window on stall A1 of 东区 with the owner, date and fee list that
// BillFixture sets up.
class ReceiptWindowTest : public BillFixture
{
protected:
    void SetUp() override
    {
        BillFixture::SetUp();
        // On a new receipt the first name lands in ZG and the second in KJ.
        config::setReceiptSignatories({QStringLiteral("王建国"), QStringLiteral("李秀英"), QStringLiteral("张丽")});
    }

    std::unique_ptr<TReceiptForm> openForm()
    {
        // The form is only shown; a test that needs keyboard focus activates it itself.
        auto form = std::make_unique<TReceiptForm>(QStringLiteral("东区"), QStringLiteral("A1"));
        form->show();
        return form;
    }

    // A line of the current receipt: the fee chosen, values typed, saved with the window's button.
    void addLine(TReceiptForm& form, const QString& fee, const QList<std::pair<QString, QString>>& typed = {})
    {
        // 增加 is clicked only when no line is being edited, since saving a receipt number already
        // opens a first line.
        if (!form.book().lineEditing())
            QTest::mouseClick(form.BtnAdd, Qt::LeftButton);
        choose(form, fee);
        for (const auto& [field, text] : typed)
            typeIntoLine(form, field, text);
        QTest::mouseClick(form.BtnSave, Qt::LeftButton);
    }

    QString stored(const QString& column, const QString& fee)
    {
        // The column and fee are put into the SQL text as given; the value is compared as text, so
        // 108 reads "108" and a null reads empty.
        return value(QStringLiteral("SELECT %1 FROM NM_010 WHERE FYMC='%2'").arg(column, fee)).toString();
    }
};

} // namespace

TEST_F(ReceiptWindowTest, ANewReceiptTakesTheStallTheDateAndTheSignatoriesAndSavesOnEnter)
{
    auto form = openForm();
    EXPECT_EQ(form->OwnerEdit->text(), QStringLiteral("欧'布赖恩"));
    EXPECT_TRUE(form->NumberEdit->isReadOnly());

    // New puts the receipts in Insert, makes the number typable and keeps the line grid disabled
    // until the number is saved.
    QTest::mouseClick(form->BtnNewBill, Qt::LeftButton);
    db::DataSet& receipts = form->book().bills();
    EXPECT_EQ(receipts.state(), State::Insert);
    EXPECT_FALSE(form->NumberEdit->isReadOnly());
    EXPECT_FALSE(form->BtnNewBill->isEnabled());
    EXPECT_TRUE(form->BtnSaveBill->isEnabled());
    EXPECT_FALSE(form->LineGrid->isEnabled()) << "lines wait for the number";
    // KPRQ takes the fixture's date, JKDW the owner, TWXH the stall's A001 and KJ the second
    // signatory.
    EXPECT_EQ(receipts.fieldByName("KPRQ")->asDate(), QDate(2024, 3, 5));
    EXPECT_EQ(receipts.fieldByName("JKDW")->asString(), QStringLiteral("欧'布赖恩"));
    EXPECT_EQ(receipts.fieldByName("TWXH")->asString(), QStringLiteral("A001"));
    EXPECT_EQ(receipts.fieldByName("KJ")->asString(), QStringLiteral("李秀英"));

    // Return saves the receipt, locks the number again and opens a first line; the owner's
    // apostrophe is doubled in the SQL literal.
    test::typeText(form->NumberEdit, QStringLiteral("0031001"));
    QTest::keyClick(form->NumberEdit, Qt::Key_Return);
    EXPECT_EQ(count("SELECT COUNT(*) FROM NM_009 WHERE PJBH='0031001' AND JKDW='欧''布赖恩' AND ZG='王建国'"), 1);
    EXPECT_TRUE(form->NumberEdit->isReadOnly());
    EXPECT_TRUE(form->book().lineEditing()) << "a first line is ready for the fee";
    EXPECT_TRUE(form->LineGrid->isEnabled());
}

TEST_F(ReceiptWindowTest, EnterOnARepeatedNumberShowsTheErrorAndKeepsTheNumberTyped)
{
    auto form = openForm();
    addBill(*form, QStringLiteral("R1"));
    QTest::mouseClick(form->BtnNewBill, Qt::LeftButton);
    test::typeText(form->NumberEdit, QStringLiteral("R1"));
    // Sent through Qt, the refusal of a repeated number appears as a message answered Ok, while
    // the direct NumberEditEnter call further on throws AppError.
    prompter.answer(ui::Answer::Ok);
    EXPECT_NO_THROW(pressThroughQt(form->NumberEdit, Qt::Key_Return));
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages().front().contains(QStringLiteral("R1")))
        << prompter.messages().front().toStdString();
    // The receipt stays in Insert with R1 still typed, and only the first R1 is stored.
    EXPECT_EQ(form->book().bills().state(), State::Insert);
    EXPECT_EQ(form->NumberEdit->text(), QStringLiteral("R1"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM NM_009 WHERE PJBH='R1'"), 1);
}

TEST_F(ReceiptWindowTest, FeesFillTheirLinesAndPriceThemOnSaving)
{
    // A fee-list row makes 其他 choosable although no amount rule exists for it.
    app(QStringLiteral("INSERT INTO NM_008 (FYMC, JLDW, DJ) VALUES ('其他', '项', 1)"));
    auto form = openForm();
    addBill(*form, QStringLiteral("R1"));

    // On the area-priced stall the fee fills price 1.5, term 6, area 12 and 平米; saving prices 6 ×
    // 12 × 1.5 = 108, shown with two decimals.
    choose(*form, QStringLiteral("卫生费"));
    db::DataSet& lines = form->book().lines();
    EXPECT_EQ(lines.fieldByName("DJ")->asCurrency(), *Currency::parse("1.5"));
    EXPECT_EQ(lines.fieldByName("QX")->asInteger(), 6);
    EXPECT_EQ(lines.fieldByName("SL")->asFloat(), 12.0);
    EXPECT_EQ(lines.fieldByName("JLDW")->asString(), QStringLiteral("平米"));
    QTest::mouseClick(form->BtnSave, Qt::LeftButton);
    EXPECT_EQ(stored("JE", QStringLiteral("卫生费")), QStringLiteral("108"));
    EXPECT_EQ(form->lineControl(0, "JE")->property("text").toString(), QStringLiteral("108.00"));

    addLine(*form, QStringLiteral("暖气费"));
    addLine(*form, QStringLiteral("罚款"), {{"SL", "3"}, {"QX", "2"}});
    addLine(*form, QStringLiteral("其他"));
    // Heating with no months stores 0 and a null QX, the fine stores its price of 50 despite SL 3
    // and QX 2, and 其他 stores no amount; the total 108 + 0 + 50 = 158 leaves the null out.
    EXPECT_EQ(stored("JE", QStringLiteral("暖气费")), QStringLiteral("0")) << "no months typed";
    EXPECT_EQ(stored("QX", QStringLiteral("暖气费")), QString());
    EXPECT_EQ(stored("JE", QStringLiteral("罚款")), QStringLiteral("50"));
    EXPECT_TRUE(value("SELECT JE FROM NM_010 WHERE FYMC='其他'").isNull()) << "no rule, no amount";
    EXPECT_EQ(form->book().total(), *Currency::parse("158"));

    // Four lines is the limit: 增加 on a fifth shows the message, stores nothing and opens no line.
    prompter.answer(ui::Answer::Ok);
    QTest::mouseClick(form->BtnAdd, Qt::LeftButton);
    EXPECT_EQ(prompter.messages(), QStringList{QStringLiteral("一张票据上最多只能打印4项费用！")});
    EXPECT_EQ(count("SELECT COUNT(*) FROM NM_010 WHERE PJBH='R1'"), 4);
    EXPECT_FALSE(form->book().lineEditing());
}

TEST_F(ReceiptWindowTest, TheStallIsReadWhenALineIsFilled)
{
    auto form = openForm();
    addBill(*form, QStringLiteral("R1"));
    // The stall changes after the window opened and the fill still sees it, so the stall is read
    // when the fee is chosen.
    app(QStringLiteral("UPDATE NM_001 SET TWLX='固定' WHERE TWBH='A1'"));
    choose(*form, QStringLiteral("卫生费"));
    EXPECT_TRUE(form->book().lines().fieldByName("SL")->isNull());
    EXPECT_TRUE(form->book().lines().fieldByName("JLDW")->isNull());
    QTest::mouseClick(form->BtnSave, Qt::LeftButton);
    // A stall without area pricing leaves SL and JLDW empty, and sanitation is 6 × 1.5 = 9; water
    // on a typed 12.5 is 12.5 × 3.8 = 47.5.
    EXPECT_EQ(stored("JE", QStringLiteral("卫生费")), QStringLiteral("9"));

    addLine(*form, QStringLiteral("水费"), {{"SL", "12.5"}});
    EXPECT_EQ(stored("JE", QStringLiteral("水费")), QStringLiteral("47.5"));
}

TEST_F(ReceiptWindowTest, BadNumbersAndEmptyOrRepeatedReceiptNumbersKeepTheEdit)
{
    // R1 already exists on another stall, so the table's key on PJBH refuses it even though this
    // window does not list that receipt.
    app(QStringLiteral("INSERT INTO NM_009 (PJBH, SSGQ, TWBH, JKDW) VALUES ('R1', '西区', 'B1', '某人')"));
    auto form = openForm();
    db::DataSet& receipts = form->book().bills();

    QTest::mouseClick(form->BtnNewBill, Qt::LeftButton);
    // An empty number is refused through the button and again by the book, whose call is repeated
    // to read the message; the receipt stays in Insert.
    EXPECT_THROW(form->BtnSaveBillClick(), AppError);
    try {
        form->book().saveBill();
    } catch (const AppError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("票据编号不能为空。"));
    }
    EXPECT_EQ(receipts.state(), State::Insert);

    // The repeated number fails at the key, and NM_009 still holds one row.
    test::typeText(form->NumberEdit, QStringLiteral("R1"));
    EXPECT_THROW(form->NumberEditEnter(), AppError) << "the table's key refuses a repeated number";
    EXPECT_EQ(receipts.state(), State::Insert);
    EXPECT_EQ(count("SELECT COUNT(*) FROM NM_009"), 1);

    // selectAll makes the typed R2 replace R1.
    form->NumberEdit->selectAll();
    test::typeText(form->NumberEdit, QStringLiteral("R2"));
    form->NumberEditEnter();
    choose(*form, QStringLiteral("水费"));
    // A quantity in words does not convert: the message names 数量, the line stays in edit and
    // NM_010 stays empty.
    typeIntoLine(*form, QStringLiteral("SL"), QStringLiteral("十二"));
    try {
        form->BtnSaveClick();
        ADD_FAILURE() << "a quantity in words was saved";
    } catch (const AppError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("数量"))) << error.message().toStdString();
    }
    EXPECT_TRUE(form->book().lineEditing());
    EXPECT_EQ(count("SELECT COUNT(*) FROM NM_010"), 0);
}

TEST_F(ReceiptWindowTest, DeletingAReceiptTakesItsLinesOrNothing)
{
    auto form = openForm();
    addBill(*form, QStringLiteral("R1"));
    addLine(*form, QStringLiteral("罚款"));
    addBill(*form, QStringLiteral("R2"));
    addLine(*form, QStringLiteral("罚款"));
    addLine(*form, QStringLiteral("治安费"));

    // A receipt gone behind the window's back cannot be deleted: its lines stay.
    app(QStringLiteral("DELETE FROM NM_009 WHERE PJBH='R2'"));
    // Deleting a receipt that is gone throws before its lines are touched; R2 is then put back and
    // the receipts reread so the next delete finds it.
    EXPECT_THROW(form->book().deleteBill(), AppError);
    EXPECT_EQ(count("SELECT COUNT(*) FROM NM_010 WHERE PJBH='R2'"), 2);
    app(QStringLiteral("INSERT INTO NM_009 (PJBH, SSGQ, TWBH, JKDW) VALUES ('R2', '东区', 'A1', '欧''布赖恩')"));
    form->book().bills().refresh();

    // last() selects R2, and the confirmed delete removes it with both lines, leaving R1 current
    // with its one line shown.
    form->book().bills().last();
    prompter.answer(ui::Answer::Ok);
    QTest::mouseClick(form->BtnDeleteBill, Qt::LeftButton);
    EXPECT_EQ(prompter.messages().value(0), QStringLiteral("确定要删除票据“R2”和它的全部明细吗？"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM NM_009"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM NM_010 WHERE PJBH='R2'"), 0);
    EXPECT_EQ(form->book().currentNumber(), QStringLiteral("R1"));
    EXPECT_EQ(form->book().lines().recordCount(), 1) << "the neighbour's lines are shown";
}

TEST_F(ReceiptWindowTest, ClosingWithUnsavedWorkAsksWhetherToSaveIt)
{
    const QString question = QStringLiteral("票据还没有保存，要保存吗？");
    {
        auto form = openForm();
        addBill(*form, QStringLiteral("R1"));
        choose(*form, QStringLiteral("罚款"));
        // Cancel keeps the window and the line in edit; Yes through 退出 then saves the fine at 50.
        prompter.answer(ui::Answer::Cancel);
        form->reject();
        EXPECT_TRUE(form->isVisible()) << "Cancel stays";
        EXPECT_TRUE(form->book().lineEditing());

        prompter.answer(ui::Answer::Yes);
        QTest::mouseClick(form->BtnExit, Qt::LeftButton);
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(stored("JE", QStringLiteral("罚款")), QStringLiteral("50"));
    }
    {
        auto form = openForm();
        // A receipt with its number typed but not saved counts as unsaved; No drops it.
        QTest::mouseClick(form->BtnNewBill, Qt::LeftButton);
        test::typeText(form->NumberEdit, QStringLiteral("R2"));
        prompter.answer(ui::Answer::No);
        form->reject();
        EXPECT_FALSE(form->isVisible());
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM NM_009 WHERE PJBH='R2'"), 0);
    // The question was asked three times, answered Cancel, Yes and No.
    EXPECT_EQ(prompter.messages(), (QStringList{question, question, question}));
}

TEST_F(ReceiptWindowTest, ReceiptsOfAnEarlierOwnerAreNotShown)
{
    // Of the three receipts only MINE matches both the stall and the current payer: OLD has an
    // earlier payer and ELSE is on A2.
    app(QStringLiteral("INSERT INTO NM_009 (PJBH, SSGQ, TWBH, JKDW) VALUES ('OLD', '东区', 'A1', '孙德胜'), "
                       "('MINE', '东区', 'A1', '欧''布赖恩'), ('ELSE', '东区', 'A2', '欧''布赖恩')"));
    auto form = openForm();
    EXPECT_EQ(form->book().bills().recordCount(), 1);
    EXPECT_EQ(form->book().currentNumber(), QStringLiteral("MINE"));
}

TEST_F(ReceiptWindowTest, PrintingSavesFirstAndRefusesAmountsPastTheForm)
{
    auto form = openForm();
    addBill(*form, QStringLiteral("R1"));
    choose(*form, QStringLiteral("定额票")); // fills nothing: the clerk types quantity and price
    typeIntoLine(*form, QStringLiteral("SL"), QStringLiteral("2"));
    typeIntoLine(*form, QStringLiteral("DJ"), QStringLiteral("10"));

    // The preview is modal, so its checks run inside answerModal; its title is 收款收据 followed by
    // the number.
    prompter.answerModal([](QDialog& dialog) {
        auto* preview = dynamic_cast<ui::PagePreview*>(&dialog);
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->windowTitle(), QStringLiteral("收款收据R1"));
    });
    QTest::mouseClick(form->BtnPreview, Qt::LeftButton);
    // 2 × 10 = 20 was stored before the preview opened.
    EXPECT_EQ(stored("JE", QStringLiteral("定额票")), QStringLiteral("20")) << "the line was saved first";

    // The lines are reread so the window sees an amount of 100000, past the 99999.99 that printing
    // accepts, and printing is refused naming that range.
    app(QStringLiteral("UPDATE NM_010 SET JE=100000"));
    form->book().lines().refresh();
    prompter.answer(ui::Answer::Ok);
    QTest::mouseClick(form->BtnPrint, Qt::LeftButton);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages().front().contains(QStringLiteral("0.00至99999.99元")))
        << prompter.messages().front().toStdString();
}

TEST_F(ReceiptWindowTest, TabFollowsTheScreenAndEnterAfterALineGoesOn)
{
    auto form = openForm();
    // Focus moves by Tab and Return need the window to be active.
    QApplication::setActiveWindow(form.get());
    addBill(*form, QStringLiteral("R1"));
    // From the number Tab goes into the lines.
    form->NumberEdit->setFocus();
    QTest::keyClick(form->NumberEdit, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->currentChoice());

    // Enter walks the line and at its end saves it and goes on to 增加.
    choose(*form, QStringLiteral("罚款"));
    typeIntoLine(*form, QStringLiteral("SL"), QStringLiteral("2"));
    typeIntoLine(*form, QStringLiteral("DJ"), QStringLiteral("10"));
    // Return from the price moves to BZ, and Return there saves the line and moves to 增加.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->lineControl(0, QStringLiteral("BZ")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(form->book().lineEditing());
    EXPECT_EQ(QApplication::focusWidget(), form->BtnAdd);
    // Back from 增加 into the lines, not to the boxes above them.
    QTest::keyClick(form->BtnAdd, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(form->LineGrid->isAncestorOf(QApplication::focusWidget()));
}

TEST_F(ReceiptWindowTest, CtrlBreakAbandonsTheLineAndTheWindowOpensFromItsEntry)
{
    auto form = openForm();
    addBill(*form, QStringLiteral("R1"));
    choose(*form, QStringLiteral("罚款"));
    // Ctrl with Key_Cancel, sent to the fee choice, abandons the line without saving it.
    QKeyEvent ctrlBreak(QEvent::KeyPress, Qt::Key_Cancel, Qt::ControlModifier);
    QApplication::sendEvent(form->currentChoice(), &ctrlBreak);
    EXPECT_FALSE(form->book().lineEditing());
    form->close();

    // ShowReceiptWindow opens the window modally with this title on the one receipt saved above.
    prompter.answerModal([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("收款收据管理"));
        EXPECT_EQ(dynamic_cast<TReceiptForm&>(dialog).book().bills().recordCount(), 1);
    });
    ShowReceiptWindow(QStringLiteral("东区"), QStringLiteral("A1"));

    // A stall number missing from the area stops the window from opening, and the error names the
    // area and the number.
    try {
        ShowReceiptWindow(QStringLiteral("东区"), QStringLiteral("Z9"));
        ADD_FAILURE() << "a window opened on no stall";
    } catch (const AppError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("管区“东区”中没有编号为“Z9”的摊位。"));
    }
}
