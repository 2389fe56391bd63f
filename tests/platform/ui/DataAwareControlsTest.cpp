/*
 * Tests the data-aware controls against the stall table. Each control is bound to a data source
 * and one field. The tests check that a control shows the current record, follows cursor moves,
 * puts the set into Edit or Insert when typed into, and passes its value to the stored row on a
 * post. StallForm builds a real, active window so that focus changes happen as they do for a user;
 * the edit tests depend on this because a typed value is written back when the control loses focus
 * or just before a post. stored(field, key) finds the record by its TWBH value, as the upper-case
 * test shows when the key itself becomes A1B.
 */
#include "StallTable.h"
#include "platform/db/QueryCursor.h"
#include "platform/error/AppError.h"
#include "platform/ui/DbCheckBox.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/DbMemo.h"
#include "support/ScriptedPrompter.h"
#include "support/Typing.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

using namespace dorvex;
using State = db::DataSet::State;

namespace {

// A window of controls on the stall table, shown and active so that focus moves for real.
struct StallForm : StallTable
{
    // Parent of every added control, so the controls are destroyed with the form. It is declared
    // before layout, and members are initialised in declaration order, so it already exists when
    // layout's initialiser runs.
    QWidget window;
    // Owned by window through the parent argument, so it is never deleted here.
    QVBoxLayout* layout = new QVBoxLayout(&window);

    // Creates a Control as a child of window, binds it to the stall source and one field, and
    // stacks it below the earlier ones. Control must offer setDataSource and setDataField, and
    // window owns the returned pointer.
    template <typename Control>
    Control* add(const QString& field)
    {
        auto* control = new Control(&window);
        control->setDataSource(&source);
        control->setDataField(field);
        layout->addWidget(control);
        return control;
    }

    // ASSERT_TRUE inside a void helper returns only from show, not from the calling test, so a
    // test whose window never activates still runs on and fails later.
    void show()
    {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

} // namespace

// Neither control is ever shown. Binding alone must fill them from the first record, and next()
// must refresh both.
TEST(DbEdit, ShowsTheCurrentRecordAndFollowsTheCursor)
{
    StallForm form;
    auto* owner = form.add<ui::DbEdit>(QStringLiteral("YZXM"));
    auto* rent = form.add<ui::DbEdit>(QStringLiteral("ZJ"));
    // ZJ reads 1300 because no display format is set here; the grid test sets #,##0.00 and gets
    // 1,300.00.
    EXPECT_EQ(owner->text(), QStringLiteral("张三"));
    EXPECT_EQ(rent->text(), QStringLiteral("1300"));

    form.stalls.next();
    EXPECT_EQ(owner->text(), QStringLiteral("O'Brien"));
    EXPECT_EQ(rent->text(), QStringLiteral("250.5"));

    // With the set closed there is no field to write to, so the edit is emptied and becomes
    // read-only.
    form.stalls.close();
    EXPECT_EQ(owner->text(), QString());
    EXPECT_TRUE(owner->isReadOnly());
}

TEST(DbEdit, TypingPutsTheSetIntoEditAndTheValueIsPostedWhenLeavingOrBeforeAPost)
{
    // Each pass builds a fresh form because the first pass posts a new YZXM to A1, and the second
    // pass must start from the original data.
    for (const bool leaveFirst : {true, false}) {
        SCOPED_TRACE(leaveFirst ? "leaving the control" : "posting while in the control");
        StallForm form;
        auto* owner = form.add<ui::DbEdit>(QStringLiteral("YZXM"));
        auto* area = form.add<ui::DbEdit>(QStringLiteral("SSGQ"));
        form.show();
        owner->setFocus();
        // Selecting everything first makes the typed text replace the old value instead of adding
        // to it.
        owner->selectAll();

        test::typeText(owner, QStringLiteral("赵六"));
        // The first keystroke alone must move the set from Browse to Edit.
        EXPECT_EQ(form.stalls.state(), State::Edit);
        EXPECT_EQ(owner->text(), QStringLiteral("赵六"));
        if (leaveFirst) {
            // Moving focus to another control writes the pending text into the field before any
            // post.
            area->setFocus();
            EXPECT_EQ(form.stalls.fieldByName(QStringLiteral("YZXM"))->asString(), QStringLiteral("赵六"));
        }
        // In the second pass the owner control still has focus, so post itself must pull the
        // pending text out of it.
        form.stalls.post();

        EXPECT_EQ(form.stalls.state(), State::Browse);
        EXPECT_EQ(form.stored(QStringLiteral("YZXM"), QStringLiteral("A1")), QStringLiteral("赵六"));
    }
}

TEST(DbEdit, TypingIntoAnEmptySetStartsANewRecordKeepingWhatWasTyped)
{
    StallForm form;
    // No record has TWBH 'none', so the filtered set is empty when the control is bound.
    form.stalls.setFilterText(QStringLiteral("TWBH = 'none'"));
    form.stalls.setFiltered(true);
    auto* stall = form.add<ui::DbEdit>(QStringLiteral("TWBH"));
    form.show();
    stall->setFocus();

    test::typeText(stall, QStringLiteral("D9"));

    // With no record to edit, typing appends one, and the text typed so far is kept in it.
    EXPECT_EQ(form.stalls.state(), State::Insert);
    EXPECT_EQ(stall->text(), QStringLiteral("D9"));
}

TEST(DbEdit, UpperCaseAndPasswordOptions)
{
    StallForm form;
    auto* stall = form.add<ui::DbEdit>(QStringLiteral("TWBH"));
    // The upper-case option converts a1b to A1B before storing. The password option only changes
    // how the text is displayed.
    stall->setUpperCase(true);
    stall->setPasswordEcho(true);
    form.show();
    stall->setFocus();
    stall->selectAll();

    test::typeText(stall, QStringLiteral("a1b"));
    form.stalls.post();

    EXPECT_EQ(stall->echoMode(), QLineEdit::Password);
    EXPECT_EQ(stall->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, stall), u'*');
    // The record is looked up by A1B because the stored key itself was changed.
    EXPECT_EQ(form.stored(QStringLiteral("TWBH"), QStringLiteral("A1B")), QStringLiteral("A1B"));
}

// MJ is numeric, so text that is not a number makes post throw. The set stays in Edit, and the
// control keeps the text so it can be corrected.
TEST(DbEdit, AValueTheFieldRefusesStopsThePostAndKeepsTheText)
{
    StallForm form;
    auto* area = form.add<ui::DbEdit>(QStringLiteral("MJ"));
    form.show();
    area->setFocus();
    area->selectAll();
    test::typeText(area, QStringLiteral("十二"));

    EXPECT_THROW(form.stalls.post(), AppError);

    EXPECT_EQ(form.stalls.state(), State::Edit);
    EXPECT_EQ(area->text(), QStringLiteral("十二"));
    // The stored row still holds the earlier 12.5, so nothing was written.
    EXPECT_EQ(form.stored(QStringLiteral("MJ"), QStringLiteral("A1")), 12.5);
    // Cancelling discards the edit, and the control reverts to the field's current value.
    form.stalls.cancel();
    EXPECT_EQ(area->text(), QStringLiteral("12.5"));
}

TEST(DbEdit, ReadOnlyWhenTheSetOrTheControlIsReadOnly)
{
    StallForm form;
    // The grouped query's N column is a computed count, which gives a set whose field cannot be
    // edited.
    db::QueryCursor grouped;
    grouped.setConnection(&form.connection);
    grouped.setSql(QStringLiteral("SELECT SSGQ, COUNT(*) AS N FROM Stall GROUP BY SSGQ"));
    grouped.open();
    db::DataSource groupedSource;
    groupedSource.setDataSet(&grouped);
    // Placed on the form's window directly instead of through add because it binds to
    // groupedSource, not the stall source.
    ui::DbEdit count(&form.window);
    count.setDataSource(&groupedSource);
    count.setDataField(QStringLiteral("N"));
    auto* owner = form.add<ui::DbEdit>(QStringLiteral("YZXM"));

    EXPECT_EQ(count.text(), QStringLiteral("2"));
    // Here the read-only state comes from the set. On the stall set the control starts editable,
    // and only setReadOnly makes it read-only.
    EXPECT_TRUE(count.isReadOnly());
    EXPECT_FALSE(owner->isReadOnly());
    owner->setReadOnly(true);
    EXPECT_TRUE(owner->isReadOnly());
}

TEST(DbMemo, MultiLineTextIsPosted)
{
    StallForm form;
    auto* remark = form.add<ui::DbMemo>(QStringLiteral("BZ"));
    form.show();
    EXPECT_EQ(remark->toPlainText(), QStringLiteral("东门"));
    remark->setFocus();
    remark->selectAll();

    test::typeText(remark, QStringLiteral("第一行"));
    // In a memo, Return breaks the line instead of ending the entry, so the stored text has one
    // newline between the two lines.
    QTest::keyClick(remark, Qt::Key_Return);
    test::typeText(remark, QStringLiteral("第二行"));
    form.stalls.post();

    EXPECT_EQ(form.stored(QStringLiteral("BZ"), QStringLiteral("A1")), QStringLiteral("第一行\n第二行"));
}

TEST(DbCheckBox, ClickingAYesNoFieldEditsItAndAReadOnlyBoxDoesNotToggle)
{
    StallForm form;
    auto* occupied = form.add<ui::DbCheckBox>(QStringLiteral("SFZY"));
    form.show();
    // The first record's SFZY is stored as true, so the box starts checked.
    EXPECT_TRUE(occupied->isChecked());

    QTest::mouseClick(occupied, Qt::LeftButton);
    EXPECT_EQ(form.stalls.state(), State::Edit);
    form.stalls.post();
    // Unchecking a yes/no field stores 0.
    EXPECT_EQ(form.stored(QStringLiteral("SFZY"), QStringLiteral("A1")), 0);

    occupied->setReadOnly(true);
    // A read-only box ignores the click: it stays unchecked, and the set stays in Browse.
    QTest::mouseClick(occupied, Qt::LeftButton);
    EXPECT_FALSE(occupied->isChecked());
    EXPECT_EQ(form.stalls.state(), State::Browse);
}

TEST(DbCheckBox, ATextFieldStoresItsTwoTexts)
{
    StallForm form;
    auto* remark = form.add<ui::DbCheckBox>(QStringLiteral("BZ"));
    // On a text field, the box is checked only when the field equals the checked text, and it
    // stores one of the two texts on a change.
    remark->setValueChecked(QStringLiteral("是"));
    remark->setValueUnchecked(QStringLiteral("否"));
    form.show();
    form.stalls.next();
    // The second record's BZ is not the checked text, so the box starts unchecked.
    EXPECT_FALSE(remark->isChecked());

    QTest::mouseClick(remark, Qt::LeftButton);
    form.stalls.post();

    EXPECT_EQ(form.stored(QStringLiteral("BZ"), QStringLiteral("A2")), QStringLiteral("是"));
}

TEST(DbComboBox, PickOnlyAndEditableLists)
{
    StallForm form;
    auto* area = form.add<ui::DbComboBox>(QStringLiteral("SSGQ"));
    // A pick-only list accepts only its items. The YZXM list is editable, so it can show and store
    // text that is not among its items.
    area->addItems({"01", "02", "03"});
    area->setPickOnly(true);
    auto* owner = form.add<ui::DbComboBox>(QStringLiteral("YZXM"));
    owner->addItems({QStringLiteral("王五")});
    form.show();
    EXPECT_EQ(area->currentText(), QStringLiteral("01"));
    EXPECT_EQ(owner->currentText(), QStringLiteral("张三"))
        << "an editable list shows a text not among its items";

    area->setFocus();
    // Down moves the pick-only list from 01 to the next item, 02, which is then stored.
    QTest::keyClick(area, Qt::Key_Down);
    owner->setFocus();
    owner->lineEdit()->selectAll();
    // The apostrophe makes sure the typed text is stored literally.
    test::typeText(owner, QStringLiteral("欧'布赖恩"));
    form.stalls.post();

    EXPECT_EQ(form.stored(QStringLiteral("SSGQ"), QStringLiteral("A1")), QStringLiteral("02"));
    EXPECT_EQ(form.stored(QStringLiteral("YZXM"), QStringLiteral("A1")), QStringLiteral("欧'布赖恩"));
}

TEST(DbComboBox, AReadOnlyListKeepsShowingTheField)
{
    StallForm form;
    auto* area = form.add<ui::DbComboBox>(QStringLiteral("SSGQ"));
    area->addItems({"01", "02", "03"});
    area->setPickOnly(true);
    area->setReadOnly(true);
    form.show();
    area->setFocus();

    // The read-only list ignores Down: the text stays 01, and the set is not put into Edit.
    QTest::keyClick(area, Qt::Key_Down);

    EXPECT_EQ(area->currentText(), QStringLiteral("01"));
    EXPECT_EQ(form.stalls.state(), State::Browse);
}

// The list comes from the Area table. The box shows the GQMC of the row whose GQBM equals the
// stall's SSGQ, and a pick stores that row's GQBM.
TEST(DbLookupComboBox, ShowsTheListFieldAndStoresTheKeyField)
{
    StallForm form;
    db::TableCursor areas;
    areas.setConnection(&form.connection);
    areas.setTableName(QStringLiteral("Area"));
    areas.open();
    db::DataSource areaSource;
    areaSource.setDataSet(&areas);
    auto* area = form.add<ui::DbLookupComboBox>(QStringLiteral("SSGQ"));
    area->setListSource(&areaSource);
    area->setKeyField(QStringLiteral("GQBM"));
    area->setListField(QStringLiteral("GQMC"));
    form.show();
    // Three items, one for each Area row.
    EXPECT_EQ(area->count(), 3);
    EXPECT_EQ(area->currentText(), QStringLiteral("东区"));

    area->setFocus();
    // End picks the last of the three items, whose GQBM is 03, and that value is written to SSGQ.
    QTest::keyClick(area, Qt::Key_End);
    form.stalls.post();

    EXPECT_EQ(form.stored(QStringLiteral("SSGQ"), QStringLiteral("A1")), QStringLiteral("03"));
    // Moving the stall cursor makes the box look up the last stall's SSGQ again and show the
    // matching name.
    form.stalls.last();
    EXPECT_EQ(area->currentText(), QStringLiteral("南区"));
}
