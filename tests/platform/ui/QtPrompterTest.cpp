/*
 * Checks the real QtPrompter's message boxes. whenBoxOpens schedules a callback that finds the
 * open box and acts on it like a user, while message() waits in the box's modal loop and then
 * returns the answer for the button chosen. Button texts are Chinese. Enter gives the default
 * button and Escape gives Cancel or No; a lone Ok gives Ok.
 */
#include "platform/ui/QtPrompter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace dorvex::ui;

namespace {

// Acts on the message box once it is open, as the user would.
void whenBoxOpens(std::function<void(QMessageBox&)> act)
{
    // A zero-delay single shot runs inside the modal box's own event loop, because message()
    // blocks there. It must therefore be scheduled before message() is called.
    QTimer::singleShot(0, [act] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Reports a failure instead of dereferencing a null box when no modal message box is
        // active.
        if (!box) {
            ADD_FAILURE() << "no message box is open";
            return;
        }
        act(*box);
    });
}

QStringList buttonTexts(const QMessageBox& box)
{
    QStringList texts;
    for (QAbstractButton* button : box.buttons())
        texts << button->text();
    // Sorting makes the comparison independent of the order in which the box lays out its buttons.
    texts.sort();
    return texts;
}

} // namespace

TEST(QtPrompter, ShowsTheTextCaptionAndChineseButtonsAndReportsTheButtonClicked)
{
    const struct
    {
        Buttons buttons;
        QStringList texts;
        QString clicked;
        Answer answer;
    } cases[] = {
        {Buttons::Ok, {"确定"}, "确定", Answer::Ok},
        {Buttons::OkCancel, {"取消", "确定"}, "取消", Answer::Cancel},
        {Buttons::OkCancelDefaultCancel, {"取消", "确定"}, "确定", Answer::Ok},
        {Buttons::YesNo, {"否(&N)", "是(&Y)"}, "是(&Y)", Answer::Yes},
        {Buttons::YesNoCancel, {"取消", "否(&N)", "是(&Y)"}, "否(&N)", Answer::No},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clicked.toStdString());
        QtPrompter prompter;
        whenBoxOpens([&c](QMessageBox& box) {
            EXPECT_EQ(box.windowTitle(), QStringLiteral("提示"));
            EXPECT_EQ(box.text(), QStringLiteral("删除这条记录吗？"));
            EXPECT_EQ(buttonTexts(box), c.texts);
            // Clicks only the button whose text matches, which closes the box with that answer.
            for (QAbstractButton* button : box.buttons()) {
                if (button->text() == c.clicked)
                    button->click();
            }
        });
        EXPECT_EQ(prompter.message(MessageKind::Question, QStringLiteral("删除这条记录吗？"),
                                   QStringLiteral("提示"), c.buttons),
                  c.answer);
    }
}

TEST(QtPrompter, EscapeGivesCancelOrNo)
{
    const struct
    {
        Buttons buttons;
        Answer answer;
    } cases[] = {
        {Buttons::OkCancel, Answer::Cancel},
        {Buttons::YesNo, Answer::No},
        {Buttons::YesNoDefaultNo, Answer::No},
        {Buttons::YesNoCancel, Answer::Cancel},
        {Buttons::Ok, Answer::Ok}};
    for (const auto& c : cases) {
        QtPrompter prompter;
        whenBoxOpens([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); });
        EXPECT_EQ(
            prompter.message(MessageKind::Warning, QStringLiteral("继续吗？"), DefaultCaption, c.buttons),
            c.answer);
    }
}

TEST(QtPrompter, ABoxWithoutCaptionTakesTheDefaultOne)
{
    QtPrompter prompter;
    QString caption;
    whenBoxOpens([&caption](QMessageBox& box) {
        caption = box.windowTitle();
        box.accept();
    });
    // An empty caption is replaced by DefaultCaption.
    prompter.message(MessageKind::Error, QStringLiteral("出错了"), QString(), Buttons::Ok);
    EXPECT_EQ(caption, DefaultCaption);
}

TEST(QtPrompter, EnterGivesTheDefaultWhichIsCancelForWhatCannotBeUndone)
{
    const struct
    {
        Buttons buttons;
        Answer answer;
    } cases[] = {{Buttons::OkCancel, Answer::Ok},
                 {Buttons::OkCancelDefaultCancel, Answer::Cancel},
                 {Buttons::YesNo, Answer::Yes},
                 {Buttons::YesNoDefaultNo, Answer::No}};
    for (const auto& c : cases) {
        QtPrompter prompter;
        whenBoxOpens([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); });
        EXPECT_EQ(
            prompter.message(MessageKind::Question, QStringLiteral("删除吗？"), DefaultCaption, c.buttons),
            c.answer);
    }
}
