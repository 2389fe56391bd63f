/*
 * Tests DbNavigator bound to the stall table. The tests cover which buttons are enabled for each
 * cursor position and set state, where focus goes when the focused button becomes disabled, the
 * Insert, Cancel and Delete actions, and the beforeAction and onClick hooks. StallNavigator's
 * enabled() lists the enabled buttons in a fixed order, so the expectations are compared as
 * ordered lists.
 */
#include "platform/ui/DbNavigator.h"
#include "StallTable.h"
#include "platform/error/AppError.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QTest>
#include <QToolButton>

using namespace dorvex;
using namespace dorvex::test;
using Button = ui::DbNavigator::Button;
using State = db::DataSet::State;

namespace {

struct StallNavigator : StallTable
{
    ui::DbNavigator navigator;

    StallNavigator() { navigator.setDataSource(&source); }

    // Checks the eight buttons in one fixed order and keeps only those that are enabled.
    QList<Button> enabled() const
    {
        QList<Button> result;
        for (Button b : {Button::First, Button::Prior, Button::Next, Button::Last, Button::Insert,
                         Button::Delete, Button::Post, Button::Cancel}) {
            if (navigator.button(b)->isEnabled())
                result << b;
        }
        return result;
    }
};

} // namespace

TEST(DbNavigator, ButtonsFollowThePositionAndTheState)
{
    StallNavigator n;
    // On the first record in Browse, First and Prior are disabled because the cursor cannot go
    // back, and Post and Cancel are disabled because nothing is being edited.
    EXPECT_EQ(n.enabled(), (QList<Button>{Button::Next, Button::Last, Button::Insert, Button::Delete}));

    QTest::mouseClick(n.navigator.button(Button::Last), Qt::LeftButton);
    EXPECT_EQ(n.stalls.recNo(), 5);
    // On record 5, the last, Next and Last are disabled.
    EXPECT_EQ(n.enabled(), (QList<Button>{Button::First, Button::Prior, Button::Insert, Button::Delete}));

    QTest::mouseClick(n.navigator.button(Button::Prior), Qt::LeftButton);
    EXPECT_EQ(n.enabled(), (QList<Button>{Button::First, Button::Prior, Button::Next, Button::Last,
                                          Button::Insert, Button::Delete}));

    // Setting a value puts the set into Edit, which enables Post and Cancel and disables Insert
    // and Delete.
    n.stalls.fieldByName(QStringLiteral("YZXM"))->setValue(QStringLiteral("赵六"));
    EXPECT_TRUE(n.enabled().contains(Button::Post));
    EXPECT_TRUE(n.enabled().contains(Button::Cancel));
    EXPECT_FALSE(n.enabled().contains(Button::Insert));
    EXPECT_FALSE(n.enabled().contains(Button::Delete));

    QTest::mouseClick(n.navigator.button(Button::Post), Qt::LeftButton);
    EXPECT_EQ(n.stalls.state(), State::Browse);
    // Last then Prior left record 4 current, whose TWBH is B2.
    EXPECT_EQ(n.stored(QStringLiteral("YZXM"), QStringLiteral("B2")), QStringLiteral("赵六"));

    n.stalls.close();
    // A closed set leaves every button disabled.
    EXPECT_TRUE(n.enabled().isEmpty());
}

TEST(DbNavigator, AButtonThatGoesDisabledHandsTheFocusToTheNearestUsableOneNeverToDelete)
{
    StallNavigator n;
    n.navigator.show();
    QApplication::setActiveWindow(&n.navigator);
    n.stalls.setRecNo(2);
    n.navigator.button(Button::Prior)->setFocus();
    // Space activates the focused button. Moving from record 2 to 1 disables Prior, so focus
    // passes to Next.
    QTest::keyClick(n.navigator.button(Button::Prior), Qt::Key_Space);
    EXPECT_EQ(n.stalls.recNo(), 1);
    EXPECT_EQ(QApplication::focusWidget(), n.navigator.button(Button::Next));

    n.stalls.setRecNo(4);
    n.navigator.button(Button::Next)->setFocus();
    // Moving from record 4 to 5 disables Next, so focus passes to Prior.
    QTest::keyClick(n.navigator.button(Button::Next), Qt::Key_Space);
    EXPECT_EQ(n.stalls.recNo(), 5);
    EXPECT_EQ(QApplication::focusWidget(), n.navigator.button(Button::Prior));
}

TEST(DbNavigator, InsertAndCancel)
{
    StallNavigator n;
    n.navigator.doAction(Button::Insert);
    EXPECT_EQ(n.stalls.state(), State::Insert);
    // The new record goes in at the first position, so First and Prior stay disabled, and Insert
    // and Delete give way to Post and Cancel.
    EXPECT_EQ(n.enabled(), (QList<Button>{Button::Next, Button::Last, Button::Post, Button::Cancel}));

    n.navigator.doAction(Button::Cancel);
    EXPECT_EQ(n.stalls.state(), State::Browse);
    EXPECT_EQ(n.stalls.recordCount(), 5);
}

TEST(DbNavigator, DeleteAsksFirst)
{
    StallNavigator n;
    ScriptedPrompter prompter;
    // Answers are used in order: the first Delete is cancelled, and the second is confirmed.
    prompter.answer(Answer::Cancel).answer(Answer::Ok);

    n.navigator.doAction(Button::Delete);
    EXPECT_EQ(n.stalls.recordCount(), 5);
    n.navigator.doAction(Button::Delete);
    EXPECT_EQ(n.stalls.recordCount(), 4);
    // The deleted record is the current first one, A1, so looking it up gives a null QVariant.
    EXPECT_EQ(n.stored(QStringLiteral("TWBH"), QStringLiteral("A1")), QVariant());

    ASSERT_EQ(prompter.prompts().size(), 2);
    EXPECT_EQ(prompter.prompts().front().text, QStringLiteral("确定要删除当前记录吗？"));
    // The confirmation offers Ok and Cancel, with Cancel as the default.
    EXPECT_EQ(prompter.prompts().front().buttons, Buttons::OkCancelDefaultCancel);
}

TEST(DbNavigator, ABeforeActionHandlerCanStopTheAction)
{
    StallNavigator n;
    QList<Button> clicked;
    n.navigator.beforeAction = [](Button b) {
        if (b == Button::Last)
            throw AppError(QStringLiteral("不能移动"));
    };
    n.navigator.onClick = [&clicked](Button b) { clicked << b; };

    // The handler's exception propagates out of doAction, and the move to the last record does not
    // happen.
    EXPECT_THROW(n.navigator.doAction(Button::Last), AppError);
    n.navigator.doAction(Button::Next);

    EXPECT_EQ(n.stalls.recNo(), 2);
    // onClick fires only for the action that ran: Next, which moved to record 2.
    EXPECT_EQ(clicked, QList<Button>{Button::Next});
}

TEST(DbNavigator, OnlyTheChosenButtonsAreShown)
{
    StallNavigator n;
    // The buttons are flags combined with |. isVisibleTo checks them against the navigator without
    // showing it.
    n.navigator.setVisibleButtons(Button::First | Button::Prior | Button::Next | Button::Last);
    EXPECT_FALSE(n.navigator.button(Button::Insert)->isVisibleTo(&n.navigator));
    EXPECT_TRUE(n.navigator.button(Button::Next)->isVisibleTo(&n.navigator));
}
