/*
 * Drives the stall map's owner form as a user would, by focus moves, typed text, keys and buttons,
 * on an area with stall 1 let and stall 2 free. Each test places the area query on one stall's
 * row, builds the form on it, acts on its boxes, then checks both the bound row and the stored
 * values read through stallValue. The prompter answers questions and messages in the order the
 * test queues them and records their text, so tests check wording, count and order. OtherClerk's
 * separate connection writes to the same file while a form is open, which the conflict test relies
 * on.
 */
#include "OtherClerk.h"
#include "StallMapFixture.h"
#include "support/Typing.h"

#include "market/OwnerRules.h"
#include "market/StallHolder.h"
#include "market/StallMapArea.h"
#include "market/forms/FieldBox.h"
#include "market/forms/OwnerForm.h"
#include "market/forms/StallMapView.h"
#include "platform/text/Currency.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbEdit.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace dorvex;
using namespace dorvex::market;
using dorvex::test::Answer;
using dorvex::test::Buttons;

namespace {

// The owner form on a stall of area 一区, shown and active as the user has it: stall 1 let to
// 张三 (industry 1, rent 200), stall 2 free.
class OwnerFormTest : public StallMapFixture
{
protected:
    // Stall 1 also gets SFZH and XB so its row already holds those required owner fields; stall 2
    // is added with no owner.
    void SetUp() override
    {
        StallMapFixture::SetUp();
        addStall(Plain, QStringLiteral("1"), QStringLiteral("张三"), 1);
        app(QStringLiteral("UPDATE NM_001 SET SFZH='110101197001010011', XB='男' WHERE TWBH='1'"));
        addStall(Plain, QStringLiteral("2"));
    }

    // findStall gives a 0-based index while setRecNo counts from 1, hence the +1; the row must be
    // placed before the form is built on it. The form is shown and activated because the tests
    // depend on focus changes, and a window that never becomes active fails the test.
    std::unique_ptr<TOwnerForm> openOn(const QString& number)
    {
        stalls = openStallArea(modules.UserADOQuery, modules.UserADOConnection, Plain, today);
        const int stall = findStall(stalls, number);
        EXPECT_GE(stall, 0);
        modules.UserADOQuery.setRecNo(stall + 1);
        auto form = std::make_unique<TOwnerForm>(modules.UserADOQuery, modules.UserADOConnection);
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }

    // Types into a box and leaves it for the next one, as Enter does.
    static void typeAndLeave(QWidget* box, const QString& text, QWidget* next)
    {
        box->setFocus();
        // A line edit is cleared first so the typed text replaces what the bound field showed
        // instead of adding to it.
        if (auto* edit = qobject_cast<QLineEdit*>(box))
            edit->clear();
        test::typeText(box, text);
        // The tests read derived fields only after this focus change, so leaving the box is the
        // step that makes the form take the text.
        next->setFocus();
    }

    // setCurrentIndex does not emit activated, so the signal is sent by hand for the form to react
    // as to a user's pick. A text not in the list fails the test and returns from the helper with
    // the list unchanged.
    static void choose(ui::DbComboBox* list, const QString& text)
    {
        list->setFocus();
        const int index = list->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        list->setCurrentIndex(index);
        emit list->activated(index);
    }

    // rows is the query the form edits; field reads its current row, which shows edits before the
    // close writes them.
    db::DataSet& rows() { return modules.UserADOQuery; }
    QString field(const QString& name) { return rows().fieldByName(name)->asString(); }

    // Holds the stalls of the last openOn, which findStall searches.
    std::vector<MapStall> stalls;
};

} // namespace

TEST_F(OwnerFormTest, LeavingStartTermAndIndustryDerivesTheLease)
{
    auto form = openOn(QStringLiteral("1"));
    EXPECT_EQ(form->SSGQ_Box->text(), Plain);
    EXPECT_EQ(form->TWBH_Box->text(), QStringLiteral("1"));
    EXPECT_EQ(form->YZJG_Box->text(), QStringLiteral("200.00"));
    EXPECT_EQ(QApplication::focusWidget(), form->SFZH_Edit);

    // Term 1, then a start of 31 January: leaving the start derives JSRQ as one calendar month on,
    // clamped to 29 February in this leap year, and a one-month term is 短期.
    typeAndLeave(form->ZYQX_Edit, QStringLiteral("1"), form->KSRQ_Edit);
    typeAndLeave(form->KSRQ_Edit, QStringLiteral("2024.01.31"), form->ZYQX_Edit);
    EXPECT_EQ(field(QStringLiteral("JSRQ")), QStringLiteral("2024.02.29")); // the month's end
    EXPECT_EQ(form->JSRQ_Box->text(), QStringLiteral("2024.02.29"));
    EXPECT_EQ(form->YHLX_Box->currentText(), QStringLiteral("短期"));

    // Changing only the term derives again: 3 stays 短期, 6 reaches 长期, the end moves six months
    // from 31 January to 31 July, and ZZJ = 200.00 × 6 = 1200.00 from the rent shown in YZJG_Box.
    typeAndLeave(form->ZYQX_Edit, QStringLiteral("3"), form->SFZH_Edit);
    EXPECT_EQ(field(QStringLiteral("YHLX")), QStringLiteral("短期"));
    typeAndLeave(form->ZYQX_Edit, QStringLiteral("6"), form->SFZH_Edit);
    EXPECT_EQ(field(QStringLiteral("YHLX")), QStringLiteral("长期"));
    EXPECT_EQ(field(QStringLiteral("JSRQ")), QStringLiteral("2024.07.31"));
    EXPECT_EQ(rows().fieldByName(QStringLiteral("ZZJ"))->asCurrency().toString(2), QStringLiteral("1200.00"));
    EXPECT_EQ(form->ZZJ_Box->text(), QStringLiteral("1200.00"));

    // Picking an industry by its name sets HYXH to that industry's number.
    choose(form->CSHY_Box, industry(5));
    form->KSRQ_Edit->setFocus();
    EXPECT_EQ(rows().fieldByName(QStringLiteral("HYXH"))->asInteger(), 5);

    // Nothing is written until the close.
    EXPECT_EQ(stallValue(Plain, QStringLiteral("1"), QStringLiteral("HYXH")).toInt(), 1);
    // Yes to the close's question writes every edit of the session at once; the stored date reads
    // back with dashes while the form shows dots.
    prompter.answer(Answer::Yes);
    form->BtnExit->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(stallValue(Plain, QStringLiteral("1"), QStringLiteral("HYXH")).toInt(), 5);
    EXPECT_EQ(stallValue(Plain, QStringLiteral("1"), QStringLiteral("JSRQ")).toString(),
              QStringLiteral("2024-07-31"));
    EXPECT_EQ(stallValue(Plain, QStringLiteral("1"), QStringLiteral("ZZJ")).toDouble(), 1200.0);
    // The first prompt is the unsaved-changes question, offering Yes, No and Cancel.
    const test::Prompt question = prompter.prompts().front();
    EXPECT_EQ(question.text, QStringLiteral("数据修改后还没有存盘，要保存吗？"));
    EXPECT_EQ(question.caption, QStringLiteral("提示信息"));
    EXPECT_EQ(question.buttons, Buttons::YesNoCancel);
}

TEST_F(OwnerFormTest, TabReachesClearAfterExit)
{
    auto form = openOn(QStringLiteral("1"));
    form->BtnExit->setFocus();
    QTest::keyClick(form->BtnExit, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->BtnClear);
}

TEST_F(OwnerFormTest, EscAndCancelOnTheSaveQuestionKeepTheFormAndWhatWasTyped)
{
    auto form = openOn(QStringLiteral("1"));
    typeAndLeave(form->LXDH_Edit, QStringLiteral("13900000000"), form->SFZH_Edit);
    // Esc on the form asks; Esc on the question answers Cancel.
    prompter.answer(Answer::Cancel);
    QTest::keyClick(form->SFZH_Edit, Qt::Key_Escape);
    // Cancel keeps the form open, the row in edit and the typed telephone number in its box.
    EXPECT_EQ(prompter.prompts().front().buttons, Buttons::YesNoCancel);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(rows().isEditing());
    EXPECT_EQ(form->LXDH_Edit->text(), QStringLiteral("13900000000"));

    // A second Esc asks again, and Yes writes LXDH and closes.
    prompter.answer(Answer::Yes);
    QTest::keyClick(form->SFZH_Edit, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(stallValue(Plain, QStringLiteral("1"), QStringLiteral("LXDH")).toString(),
              QStringLiteral("13900000000"));
}

TEST_F(OwnerFormTest, RequiredFieldsAreRefusedInTheirOrderUntilAllAreFilled)
{
    auto form = openOn(QStringLiteral("2"));
    // Passing through the start date of a free stall starts the edit; the term changes nothing.
    form->KSRQ_Edit->setFocus();
    form->ZYQX_Edit->setFocus();
    form->SFZH_Edit->setFocus();
    EXPECT_TRUE(rows().isEditing());
    EXPECT_EQ(field(QStringLiteral("YHLX")), QStringLiteral("短期"));
    EXPECT_TRUE(rows().fieldByName(QStringLiteral("ZZJ"))->isNull());

    // The steps follow the order in which the close checks the required fields: each round the
    // close is refused naming the first field still missing, and the step fills just that field so
    // the next round names the next one.
    const struct
    {
        const char16_t* missing;
        std::function<void()> fill;
    } steps[] = {
        {u"业主姓名", [&] { typeAndLeave(form->YZXM_Edit, QStringLiteral("欧'布赖恩"), form->SFZH_Edit); }},
        {u"身份证号",
         [&] { typeAndLeave(form->SFZH_Edit, QStringLiteral("110101198001010022"), form->YZXM_Edit); }},
        {u"性别", [&] { choose(form->XB_Box, QStringLiteral("女")); }},
        {u"从事行业", [&] { choose(form->CSHY_Box, industry(3)); }},
        {u"开始日期", [&] { typeAndLeave(form->KSRQ_Edit, QStringLiteral("2024.03.15"), form->ZYQX_Edit); }},
        {u"租期", [&] { typeAndLeave(form->ZYQX_Edit, QStringLiteral("12"), form->SFZH_Edit); }},
    };
    for (const auto& step : steps) {
        // For the first round the message is “业主姓名”不能为空值。.
        const QString message = QStringLiteral("“%1”不能为空值。").arg(QString::fromUtf16(step.missing));
        prompter.clear();
        // Yes goes to the save question and Ok to the refusal, which is why the refusal is the
        // second message.
        prompter.answer(Answer::Yes).answer(Answer::Ok);
        form->reject();
        ASSERT_EQ(prompter.messages().size(), 2);
        EXPECT_EQ(prompter.messages()[1], message);
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(rows().isEditing());
        // A refused save writes nothing, so stall 2 still has no stored YZXM.
        EXPECT_TRUE(stallValue(Plain, QStringLiteral("2"), QStringLiteral("YZXM")).isNull());
        step.fill();
    }
    // With all six filled the save passes: the 15 March start plus 12 months ends on 15 March of
    // the next year, 12 months is 长期, and ZZJ = 12 × 200 = 2400. The apostrophe in the typed name
    // has to reach the table unchanged.
    prompter.answer(Answer::Yes);
    form->reject();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(stallValue(Plain, QStringLiteral("2"), QStringLiteral("YZXM")).toString(),
              QStringLiteral("欧'布赖恩"));
    EXPECT_EQ(stallValue(Plain, QStringLiteral("2"), QStringLiteral("HYXH")).toInt(), 3);
    EXPECT_EQ(stallValue(Plain, QStringLiteral("2"), QStringLiteral("JSRQ")).toString(),
              QStringLiteral("2025-03-15"));
    EXPECT_EQ(stallValue(Plain, QStringLiteral("2"), QStringLiteral("YHLX")).toString(),
              QStringLiteral("长期"));
    EXPECT_EQ(stallValue(Plain, QStringLiteral("2"), QStringLiteral("ZZJ")).toDouble(), 2400.0);
}

TEST_F(OwnerFormTest, AMalformedDateOrNumberIsNamedAndNothingIsWritten)
{
    auto form = openOn(QStringLiteral("1"));
    // Each case types text its box cannot convert: month 13 with day 45, a number in words, and a
    // fractional term.
    const struct
    {
        ui::DbEdit* box;
        const char16_t* typed;
        const char16_t* caption;
    } cases[] = {{form->KSRQ_Edit, u"2024.13.45", u"开始日期"},
                 {form->NL_Edit, u"三十", u"年龄"},
                 {form->ZYQX_Edit, u"12.5", u"租期"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.caption).toStdString());
        c.box->setFocus();
        c.box->clear();
        test::typeText(c.box, QString::fromUtf16(c.typed));
        prompter.clear();
        prompter.answer(Answer::Yes).answer(Answer::Ok);
        // The save on closing is refused naming the box's caption; focus returns to that box with
        // the text kept, and the stored ZYQX is still 1.
        form->BtnExit->click();
        ASSERT_EQ(prompter.messages().size(), 2);
        EXPECT_TRUE(
            prompter.messages()[1].contains(QStringLiteral("“%1”").arg(QString::fromUtf16(c.caption))))
            << prompter.messages()[1].toStdString();
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(rows().isEditing());
        EXPECT_EQ(QApplication::focusWidget(), c.box);
        EXPECT_EQ(c.box->text(), QString::fromUtf16(c.typed));
        EXPECT_EQ(stallValue(Plain, QStringLiteral("1"), QStringLiteral("ZYQX")).toInt(), 1);
        // Back to the stored value before the next case.
        c.box->dataLink().reload();
    }
    // No to the close discards the edit, so the row leaves edit and YZXM is the fixture's owner
    // again.
    prompter.clear();
    prompter.answer(Answer::No);
    form->reject();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(rows().isEditing());
    EXPECT_EQ(field(QStringLiteral("YZXM")), QStringLiteral("张三"));
}

TEST_F(OwnerFormTest, ClearingEmptiesTheOwnerAndLeaseAtOnceAndTheCloseAsksNothing)
{
    auto form = openOn(QStringLiteral("1"));
    // What was typed before goes too.
    typeAndLeave(form->YZXM_Edit, QStringLiteral("李四"), form->SFZH_Edit);
    // No to the confirmation changes nothing stored, and the name typed before is not saved
    // either.
    prompter.answer(Answer::No);
    form->BtnClearClick();
    EXPECT_EQ(prompter.prompts().front().text, QStringLiteral("你确信要注销该摊位为空摊位吗？"));
    EXPECT_EQ(prompter.prompts().front().caption, QStringLiteral("注销"));
    EXPECT_EQ(stallValue(Plain, QStringLiteral("1"), QStringLiteral("YZXM")).toString(),
              QStringLiteral("张三"));

    // Yes writes at once, without waiting for the close: every owner column is nulled while SSGQ,
    // TWBH, TWXH, TWLX and YZJG stay, and the form stays open.
    prompter.answer(Answer::Yes);
    form->BtnClearClick();
    EXPECT_FALSE(rows().isEditing());
    for (const QString& column : ownerColumns())
        EXPECT_TRUE(stallValue(Plain, QStringLiteral("1"), column).isNull()) << column.toStdString();
    for (const char* kept : {"SSGQ", "TWBH", "TWXH", "TWLX", "YZJG"})
        EXPECT_FALSE(stallValue(Plain, QStringLiteral("1"), QString::fromLatin1(kept)).isNull()) << kept;
    EXPECT_TRUE(form->YZXM_Edit->text().isEmpty());
    EXPECT_TRUE(form->isVisible());

    // The clear left the row out of edit, so the close asks nothing; the only two prompts were the
    // two confirmations.
    form->reject(); // no question
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(prompter.prompts().size(), 2);
}

TEST_F(OwnerFormTest, AStallDeletedWhileTheFormIsOpenIsNotWrittenAgain)
{
    auto form = openOn(QStringLiteral("1"));
    typeAndLeave(form->LXDH_Edit, QStringLiteral("13900000000"), form->SFZH_Edit);
    // The row is deleted through the app connection after the form read it.
    app(QStringLiteral("DELETE FROM NM_001 WHERE TWBH='1'"));
    prompter.answer(Answer::Yes).answer(Answer::Ok);
    form->reject();
    // The save finds no row and is refused with stallGoneMessage, leaving the form open; No then
    // discards, and stallValue reports <no row>, so the close did not write the stall back.
    EXPECT_EQ(prompter.messages().value(1), stallGoneMessage(QStringLiteral("1")));
    EXPECT_TRUE(form->isVisible());
    prompter.answer(Answer::No);
    form->reject();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(stallValue(Plain, QStringLiteral("1"), QStringLiteral("YZXM")).toString(),
              QStringLiteral("<no row>"));
}

TEST_F(OwnerFormTest, ASaveOrClearOverAnotherClerksChangeIsRefusedNamingTheStallWithTheTypedValuesKept)
{
    // OtherClerk opens its own connection to the data folder's database, so its writes reach the
    // file while the form holds the row it read.
    OtherClerk other(dataFolder.path());
    const StallHolder wang{QStringLiteral("110101199001010033"), QStringLiteral("王五")};
    const QString letToWang =
        QStringLiteral("UPDATE NM_001 SET YZXM='王五', SFZH='110101199001010033' WHERE TWBH=?");
    const QString cleared = QStringLiteral("UPDATE NM_001 SET YZXM=NULL, SFZH=NULL WHERE TWBH=?");
    const struct
    {
        const char* stall;
        QString change; // by the other clerk while the form is open
        bool clear;     // "注销" rather than a save on closing
        StallHolder now;
    } cases[] = {
        {"1", letToWang, false, wang}, // the owner shown was replaced
        {"1", cleared, false, {}},     // the owner shown was cleared
        {"2", letToWang, false, wang}, // the free stall was let meanwhile
        {"1", letToWang, true, wang},  // clearing would clear the new owner
    };
    for (const auto& c : cases) {
        const QString number = QString::fromLatin1(c.stall);
        SCOPED_TRACE(number.toStdString() + (c.clear ? " clear " : " save ") + c.change.toStdString());
        // Both stalls are reset each round, because the other clerk's change from the round before
        // stays in the file.
        app(QStringLiteral("UPDATE NM_001 SET YZXM='张三', SFZH='110101197001010011' WHERE TWBH='1'"));
        app(QStringLiteral("UPDATE NM_001 SET YZXM=NULL, SFZH=NULL WHERE TWBH='2'"));
        auto form = openOn(number);
        // The change comes after openOn, so the form's row is stale when the save or clear runs.
        other.run(c.change, {number});

        // A registration fills the required fields; the rest types a telephone number.
        const bool registering = number == QStringLiteral("2");
        ui::DbEdit* typed = registering ? form->YZXM_Edit : form->LXDH_Edit;
        const QString text = registering ? QStringLiteral("李四") : QStringLiteral("13900000000");
        typeAndLeave(typed, text, form->NL_Edit);
        // A registration fills the other required fields directly on the row, so the refusal can
        // only come from the other clerk's change and not from a missing field.
        if (registering) {
            rows().fieldByName(QStringLiteral("SFZH"))->setValue(QStringLiteral("110101198001010022"));
            rows().fieldByName(QStringLiteral("XB"))->setValue(QStringLiteral("女"));
            rows().fieldByName(QStringLiteral("CSHY"))->setValue(industry(3));
            rows().fieldByName(QStringLiteral("KSRQ"))->setValue(QDate(2024, 3, 15));
            rows().fieldByName(QStringLiteral("ZYQX"))->setValue(12);
        }
        prompter.clear();
        prompter.answer(Answer::Yes).answer(Answer::Ok);
        // A clear goes through the clear button, whose confirmation takes the queued Yes; a save
        // goes through the close and its question.
        if (c.clear)
            QTest::mouseClick(form->BtnClear, Qt::LeftButton);
        else
            form->reject();

        ASSERT_EQ(prompter.messages().size(), 2);
        // The refusal names the area, the stall and the holder now in the file, which is empty in
        // the cleared case. The typed text stays, the stored YZXM is the other clerk's, and LXDH
        // was never written.
        EXPECT_EQ(prompter.messages()[1], stallTakenMessage(Plain, number, c.now));
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(typed->text(), text);
        EXPECT_EQ(stallValue(Plain, number, QStringLiteral("YZXM")).toString(), c.now.name);
        EXPECT_TRUE(stallValue(Plain, number, QStringLiteral("LXDH")).isNull());
        // No discards the stale edit so the next round starts on a fresh form.
        prompter.answer(Answer::No);
        form->reject();
        EXPECT_FALSE(form->isVisible());
    }
}

TEST_F(OwnerFormTest, TheMapShowsTheNewIndustrysColourAndAClearedStallAsFree)
{
    TMarketForm map;
    openArea(map, Plain);
    // StallClick opens the owner form as a modal dialog, so the steps inside it run from
    // answerModal before StallClick returns.
    prompter.answerModal([&](QDialog& dialog) {
        auto& form = dynamic_cast<TOwnerForm&>(dialog);
        choose(form.CSHY_Box, industry(9));
        form.SFZH_Edit->setFocus();
        prompter.answer(Answer::Yes);
        form.reject();
    });
    map.StallClick(0);
    // After the saved industry change the first stall shows industry 9's face, and the part of its
    // hint after the first full-width comma names that industry.
    EXPECT_EQ(map.StallMap->faceOf(0), industryFace(9));
    EXPECT_EQ(map.StallMap->stalls()[0].hint.section(QStringLiteral("，"), 1, 1), industry(9));

    // Clearing the same stall leaves it free with no face, and the free count becomes 2 with stall
    // 2.
    prompter.answerModal([&](QDialog& dialog) {
        prompter.answer(Answer::Yes);
        dynamic_cast<TOwnerForm&>(dialog).BtnClearClick();
        dialog.reject();
    });
    map.StallClick(0);
    EXPECT_FALSE(map.StallMap->faceOf(0));
    EXPECT_TRUE(map.StallMap->stalls()[0].free);
    EXPECT_EQ(map.Panels[1]->text(), QStringLiteral("空摊位数：2 个"));
}

TEST_F(OwnerFormTest, EnterGoesThroughTheTypedFieldsInOrderAndPressesExit)
{
    auto form = openOn(QStringLiteral("1"));
    // Boxes left out of this list, such as SSGQ_Box and JSRQ_Box, are passed over by Enter.
    const QList<QWidget*> order{form->SFZH_Edit, form->YZXM_Edit, form->XB_Box,   form->NL_Edit,
                                form->LXDZ_Edit, form->LXDH_Edit, form->CSHY_Box, form->KSRQ_Edit,
                                form->ZYQX_Edit, form->BtnExit};
    form->SFZH_Edit->setFocus();
    // Each Return goes to whichever widget has focus, so the loop follows the form's moves; step
    // starts at 1 because SFZH_Edit already has focus.
    for (int step = 1; step < order.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), order[step]) << step;
    }
    EXPECT_TRUE(form->isVisible());
    // Passing through the start date started the edit; Enter on 退出 presses it, and closing asks.
    EXPECT_TRUE(rows().isEditing());
    // No discards, so the stored YZXM is unchanged.
    prompter.answer(Answer::No);
    QTest::keyClick(form->BtnExit, Qt::Key_Return);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(stallValue(Plain, QStringLiteral("1"), QStringLiteral("YZXM")).toString(), QStringLiteral("张三"));
}
