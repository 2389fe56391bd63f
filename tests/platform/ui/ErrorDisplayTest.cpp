/*
 * Checks that an error thrown out of a Qt handler, such as a button click or a timer, becomes
 * exactly one error prompt through the scripted prompter. The prompt is captioned with the
 * application's title, and the window keeps working afterwards. FailingWindow's click handler
 * counts the click, calls the given failure, and only then changes the text, so text still reading
 * "before" shows that the handler stopped at the throw. runShowingErrorsLater reports whether its
 * function ran through, and shows a thrown error only once the event loop turns again. showError
 * on a ConflictError asks Yes/No and runs the reload callback only on Yes.
 */
#include "platform/error/AppError.h"
#include "platform/error/ConflictError.h"
#include "platform/ui/Application.h"
#include "platform/ui/ErrorDisplay.h"
#include "support/ScriptedPrompter.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <stdexcept>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace dorvex;
using namespace dorvex::test;

namespace {

// Qt frees part of what it allocates for a widget and its events only when their handling ends
// normally; an error thrown through it, as these tests do on purpose, loses that memory inside Qt.
// The leak checker looks away while such a window lives.
struct QtLosesMemoryHere
{
#if defined(__SANITIZE_ADDRESS__)
    // Leak detection stays off for as long as this object lives. It is compiled only under the
    // address sanitizer.
    __lsan::ScopedDisabler disabler;
#endif
};

// A small window whose button changes the text box, and then fails as a handler may.
struct FailingWindow
{
    // Declared first, so it is constructed before the window and destroyed after it. Leak checking
    // is therefore off for the window's whole life.
    QtLosesMemoryHere thrownThroughQt;
    QWidget window;
    QLineEdit* edit = new QLineEdit(QStringLiteral("before"), &window);
    QPushButton* button = new QPushButton(QStringLiteral("保存"), &window);
    int clicks = 0;

    explicit FailingWindow(std::function<void()> fail)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(button);
        // fail is captured by value, so the function lives as long as the connection does.
        QObject::connect(button, &QPushButton::clicked, button, [this, fail] {
            ++clicks;
            fail();
            // Reached only when fail returns normally.
            edit->setText(QStringLiteral("after"));
        });
        window.show();
    }
};

ui::Application& application()
{
    // static_cast does no check, so this assumes the running application object is a
    // ui::Application.
    return *static_cast<ui::Application*>(QCoreApplication::instance());
}

} // namespace

TEST(ErrorDisplay, ShowsTheMessageOfAnErrorThrownByAHandlerCaptionedWithTheTitle)
{
    // An AppError shows its own message unchanged. Any other exception is reported as an internal
    // fault, shown as a fixed prefix followed by what().
    const struct
    {
        const char* name;
        std::function<void()> fail;
        QString shown;
    } cases[] = {
        {"AppError", [] { throw AppError(QStringLiteral("数据集“NM_001”是只读的，不能修改")); },
         QStringLiteral("数据集“NM_001”是只读的，不能修改")},
        {"another exception is an internal fault", [] { throw std::runtime_error("bad_function_call"); },
         QStringLiteral("程序内部错误：bad_function_call")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompter prompter;
        // One Ok answer is queued for the one expected error box.
        prompter.answer(Answer::Ok);
        FailingWindow failing(c.fail);

        QTest::mouseClick(failing.button, Qt::LeftButton);

        // Asserts the count first so that front() is never read from an empty list.
        ASSERT_EQ(prompter.prompts().size(), 1);
        const Prompt& shown = prompter.prompts().front();
        EXPECT_EQ(shown.messageKind, MessageKind::Error);
        EXPECT_EQ(shown.text, c.shown);
        EXPECT_EQ(shown.caption, application().title());
        EXPECT_EQ(shown.buttons, Buttons::Ok);
        EXPECT_EQ(failing.edit->text(), QStringLiteral("before")) << "the action stopped at the error";
    }
}

TEST(ErrorDisplay, TheWindowKeepsWorkingAfterAnError)
{
    ScriptedPrompter prompter;
    // Two answers are queued, one per click, because each failing click shows its own box.
    prompter.answer(Answer::Ok).answer(Answer::Ok);
    FailingWindow failing([] { throw AppError(QStringLiteral("出错了")); });

    QTest::mouseClick(failing.button, Qt::LeftButton);
    QTest::mouseClick(failing.button, Qt::LeftButton);

    EXPECT_EQ(failing.clicks, 2);
    EXPECT_EQ(prompter.messages(), QStringList({QStringLiteral("出错了"), QStringLiteral("出错了")}));
    // After two errors the window is still open, and each click still reached the handler.
    EXPECT_TRUE(failing.window.isVisible());
}

TEST(ErrorDisplay, CatchesErrorsOfTimerHandlersToo)
{
    ScriptedPrompter prompter;
    prompter.answer(Answer::Ok);
    bool ran = false;
    // A zero-delay single shot runs on the next pass of the event loop. qWaitFor turns the loop
    // until a prompt is recorded and fails on timeout.
    QTimer::singleShot(0, [&ran] {
        ran = true;
        throw AppError(QStringLiteral("定时出错"));
    });

    EXPECT_TRUE(QTest::qWaitFor([&prompter] { return !prompter.prompts().isEmpty(); }));

    EXPECT_TRUE(ran);
    EXPECT_EQ(prompter.messages(), QStringList{QStringLiteral("定时出错")});
}

TEST(ErrorDisplay, AnErrorPutOffOutOfQtsOwnCodeIsShownOnceTheLoopRunsAsAnyOther)
{
    ScriptedPrompter prompter;
    prompter.answer(Answer::Ok);

    // Returns true when the function completes and false when it throws. In neither case is
    // anything shown at this point.
    EXPECT_TRUE(ui::runShowingErrorsLater([] {}));
    EXPECT_FALSE(ui::runShowingErrorsLater([] { throw AppError(QStringLiteral("选择列表打不开")); }));
    EXPECT_TRUE(prompter.prompts().isEmpty()) << "nothing is shown from inside Qt's code";

    // The error put off earlier is shown once the loop runs, with the same caption and kind as a
    // handler's error.
    EXPECT_TRUE(QTest::qWaitFor([&prompter] { return !prompter.prompts().isEmpty(); }));
    ASSERT_EQ(prompter.prompts().size(), 1);
    EXPECT_EQ(prompter.prompts().front().text, QStringLiteral("选择列表打不开"));
    EXPECT_EQ(prompter.prompts().front().caption, application().title());
    EXPECT_EQ(prompter.prompts().front().messageKind, MessageKind::Error);
}

TEST(ErrorDisplay, ASaveRefusedForAnotherUsersChangeAsksWhetherToReadTheRowAgain)
{
    // Yes reloads once and No never reloads. Yes with a failing reload shows the question followed
    // by the reload's own error, which needs a second, Ok answer.
    const QString refused = QStringLiteral("摊位 水产区 B1 已被其他用户修改，您的修改没有保存。");
    const struct
    {
        Answer answer;
        bool reloadFails;
        QStringList shown;
    } cases[] = {
        {Answer::Yes, false, {refused + QStringLiteral("\n\n是否重新读取这条记录（显示其他用户保存的内容）？")}},
        {Answer::No, false, {refused + QStringLiteral("\n\n是否重新读取这条记录（显示其他用户保存的内容）？")}},
        {Answer::Yes, true,
         {refused + QStringLiteral("\n\n是否重新读取这条记录（显示其他用户保存的内容）？"),
          QStringLiteral("数据库连接没有打开")}},
    };
    for (const auto& c : cases) {
        ScriptedPrompter prompter;
        prompter.answer(c.answer);
        // A second Ok answer is queued only in the failing case, for the reload's error box.
        if (c.reloadFails)
            prompter.answer(Answer::Ok);
        int reloads = 0;
        // Captures c by reference to read reloadFails inside the reload callback.
        ui::showError(ConflictError(refused, [&reloads, &c] {
            ++reloads;
            if (c.reloadFails)
                throw AppError(QStringLiteral("数据库连接没有打开"));
        }));
        EXPECT_EQ(prompter.messages(), c.shown);
        EXPECT_EQ(prompter.prompts().front().buttons, Buttons::YesNo);
        // The reload ran exactly once on Yes and never on No.
        EXPECT_EQ(reloads, c.answer == Answer::Yes ? 1 : 0);
    }
}
