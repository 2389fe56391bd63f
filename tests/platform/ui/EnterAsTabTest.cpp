/*
 * Checks that EnterAsTab turns Return and keypad Enter into a move to the next control, with three
 * exceptions: a multi-line box keeps its Enter, a focused enabled button is pressed, and a control
 * given an action runs that action. Each test builds an EditingWindow, which stacks two line edits
 * around a plain-text memo and a save button that counts its clicks, then shows the window and
 * makes it active. The last test shows that controls added after construction are covered, and
 * that a window without an EnterAsTab keeps normal Enter handling.
 */
#include "platform/ui/EnterAsTab.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using dorvex::ui::EnterAsTab;

namespace {

// Members are initialised in declaration order. The layout therefore exists before add() uses it,
// and enterAsTab is built before any control. Moving these fields around would make add() use a
// null layout.
struct EditingWindow
{
    QWidget window;
    QVBoxLayout* layout = new QVBoxLayout(&window);
    EnterAsTab enterAsTab{&window};
    QLineEdit* first = add<QLineEdit>();
    QPlainTextEdit* memo = add<QPlainTextEdit>();
    QLineEdit* last = add<QLineEdit>();
    QPushButton* save = add<QPushButton>();
    // Counts clicks of save. The button tests read it to prove that Enter pressed the button
    // exactly once.
    int saves = 0;

    EditingWindow()
    {
        QObject::connect(save, &QPushButton::clicked, save, [this] { ++saves; });
        window.show();
        // Makes the window active so that setFocus gives real keyboard focus, which the
        // focusWidget checks below rely on.
        QApplication::setActiveWindow(&window);
    }

    // Creates the control as a child of the window and appends it to the layout. The order of
    // add() calls is therefore also the creation order, which Qt uses for tab order.
    template <typename Control>
    Control* add()
    {
        auto* control = new Control(&window);
        layout->addWidget(control);
        return control;
    }
};

} // namespace

TEST(EnterAsTab, EnterMovesToTheNextControlAndIsConsumed)
{
    EditingWindow w;
    w.first->setFocus();
    QTest::keyClicks(w.first, QStringLiteral("abc"));

    // Return in a single-line edit moves focus on to memo. The text stays "abc", so the key was
    // consumed and not passed on to the edit.
    QTest::keyClick(w.first, Qt::Key_Return);

    EXPECT_EQ(w.window.focusWidget(), w.memo);
    EXPECT_EQ(w.first->text(), QStringLiteral("abc"));
}

TEST(EnterAsTab, AMultiLineBoxKeepsItsEnter)
{
    EditingWindow w;
    w.memo->setFocus();
    QTest::keyClicks(w.memo, QStringLiteral("a"));

    // In the memo, keypad Enter inserts a newline, giving "a\n", and focus stays put.
    QTest::keyClick(w.memo, Qt::Key_Enter, Qt::KeypadModifier);

    EXPECT_EQ(w.window.focusWidget(), w.memo);
    EXPECT_EQ(w.memo->toPlainText(), QStringLiteral("a\n"));
}

TEST(EnterAsTab, EnterPressesAFocusedButtonAndOnlyOnce)
{
    EditingWindow w;
    auto* tool = w.add<QToolButton>();
    int tools = 0;
    QObject::connect(tool, &QToolButton::clicked, tool, [&tools] { ++tools; });
    tool->setFocusPolicy(Qt::StrongFocus);
    // A child added to a window that is already visible stays hidden until it is shown.
    tool->show();
    // Both a push button and a tool button must be clicked exactly once by Enter and keep focus
    // afterwards.
    const struct
    {
        QAbstractButton* button;
        const int* presses;
    } cases[] = {{w.save, &w.saves}, {tool, &tools}};
    for (const auto& c : cases) {
        c.button->setFocus();
        QTest::keyClick(c.button, Qt::Key_Return);
        EXPECT_EQ(*c.presses, 1);
        EXPECT_EQ(w.window.focusWidget(), c.button);
    }
    // With save disabled, Return in last skips save instead of clicking it. saves stays at the 1
    // left from the loop.
    w.save->setEnabled(false);
    w.last->setFocus();
    QTest::keyClick(w.last, Qt::Key_Return);
    EXPECT_EQ(w.saves, 1) << "a disabled button is skipped, not pressed";
}

TEST(EnterAsTab, AControlWithAnActionRunsItInsteadOfMovingOn)
{
    EditingWindow w;
    // Return in last now runs the action, which clicks save once, and focus does not move.
    w.enterAsTab.setAction(w.last, [&w] { w.save->click(); });
    w.last->setFocus();

    QTest::keyClick(w.last, Qt::Key_Return);

    EXPECT_EQ(w.saves, 1);
    EXPECT_EQ(w.window.focusWidget(), w.last);

    // Once the action is cleared, Return moves on to save again. Moving focus to save does not
    // click it, so saves stays 1.
    w.enterAsTab.clearAction(w.last);
    QTest::keyClick(w.last, Qt::Key_Return);
    EXPECT_EQ(w.saves, 1);
    EXPECT_EQ(w.window.focusWidget(), w.save);
}

TEST(EnterAsTab, CoversControlsAddedLaterAndLeavesOtherWindowsAlone)
{
    EditingWindow w;
    // This control is added after the window and EnterAsTab exist, yet Return still moves focus
    // away from it.
    auto* added = w.add<QLineEdit>();
    added->show();
    added->setFocus();
    QTest::keyClick(added, Qt::Key_Return);
    EXPECT_NE(w.window.focusWidget(), added);

    // other has no EnterAsTab, so Return leaves focus on alone rather than moving it to next.
    QWidget other;
    auto* alone = new QLineEdit(&other);
    auto* next = new QLineEdit(&other);
    other.show();
    alone->setFocus();
    QTest::keyClick(alone, Qt::Key_Return);
    EXPECT_EQ(other.focusWidget(), alone);
    EXPECT_NE(other.focusWidget(), next);
}
