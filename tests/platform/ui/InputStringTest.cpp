/*
 * Checks InputString, which shows a TFormDialogs through the prompter and returns whether the user
 * confirmed. The ScriptedPrompter's answerModal runs each script against the open dialog in place
 * of a user. On confirm, value is replaced by the typed text, even when it is empty. On cancel, by
 * button, Esc or closing, value keeps what it had. The password flag switches the box to asterisk
 * echo.
 */
#include "platform/ui/FormDialogs.h"
#include "support/ScriptedPrompter.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

using namespace dorvex;
using namespace dorvex::test;

namespace {

TFormDialogs& inputDialog(QDialog& dialog)
{
    // A dynamic_cast to a reference throws std::bad_cast when the dialog is not a TFormDialogs,
    // which fails the test instead of reading a wrong object.
    return dynamic_cast<TFormDialogs&>(dialog);
}

// Replaces the text box's content as the user would: type over the selection.
void typeOver(TFormDialogs& dialog, const QString& text)
{
    dialog.Edits->setFocus();
    // The value starts selected, as checked in the first test, so one Backspace deletes it all
    // before the new text is typed.
    QTest::keyClick(dialog.Edits, Qt::Key_Backspace);
    QTest::keyClicks(dialog.Edits, text);
}

} // namespace

TEST(InputString, ShowsCaptionPromptAndValueSelected)
{
    ScriptedPrompter prompter;
    prompter.answerModal([](QDialog& dialog) {
        TFormDialogs& input = inputDialog(dialog);
        EXPECT_EQ(input.windowTitle(), QStringLiteral("属性设置"));
        EXPECT_EQ(input.LabelPrompt->text(), QStringLiteral("请输入行的高度："));
        EXPECT_EQ(input.Edits->text(), QStringLiteral("25"));
        EXPECT_EQ(input.Edits->selectedText(), QStringLiteral("25"));
        EXPECT_EQ(input.Edits->echoMode(), QLineEdit::Normal);
        EXPECT_EQ(input.BitBtn1->text(), QStringLiteral("确定(Y)"));
        EXPECT_EQ(input.BitBtn2->text(), QStringLiteral("取消(N)"));
        // A single available size shows that the icon is loaded rather than empty.
        EXPECT_EQ(input.BitBtn1->icon().availableSizes().size(), 1) << "the icon comes from the resources";
        QTest::mouseClick(input.BitBtn1, Qt::LeftButton);
    });
    QString value = QStringLiteral("25");

    // Confirming without typing returns true, and value stays "25".
    EXPECT_TRUE(InputString(QStringLiteral("属性设置"), QStringLiteral("请输入行的高度："), value));
    EXPECT_EQ(value, QStringLiteral("25"));
}

TEST(InputString, ConfirmedGivesTheTextTypedAlsoWhenEmpty)
{
    const struct
    {
        const char* name;
        QString typed;
        std::function<void(TFormDialogs&)> confirm;
    } cases[] = {
        {"OK button", QStringLiteral("A12"),
         [](TFormDialogs& d) { QTest::mouseClick(d.BitBtn1, Qt::LeftButton); }},
        {"Enter", QStringLiteral("B7"), [](TFormDialogs& d) { QTest::keyClick(d.Edits, Qt::Key_Return); }},
        {"empty box", QString(), [](TFormDialogs& d) { QTest::keyClick(d.Edits, Qt::Key_Return); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompter prompter;
        prompter.answerModal([&c](QDialog& dialog) {
            typeOver(inputDialog(dialog), c.typed);
            c.confirm(inputDialog(dialog));
        });
        // "old" must be replaced by whatever was typed, including the empty string in the last
        // case.
        QString value = QStringLiteral("old");

        EXPECT_TRUE(
            InputString(QStringLiteral("定位摊位"), QStringLiteral("请输入你要进入的摊位号："), value));
        EXPECT_EQ(value, c.typed);
    }
}

TEST(InputString, CancelledKeepsTheValueEvenAfterTyping)
{
    const struct
    {
        const char* name;
        std::function<void(TFormDialogs&)> cancel;
    } cases[] = {
        {"cancel button", [](TFormDialogs& d) { QTest::mouseClick(d.BitBtn2, Qt::LeftButton); }},
        {"Esc", [](TFormDialogs& d) { QTest::keyClick(d.Edits, Qt::Key_Escape); }},
        {"close box", [](TFormDialogs& d) { d.close(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompter prompter;
        prompter.answerModal([&c](QDialog& dialog) {
            typeOver(inputDialog(dialog), QStringLiteral("NM_099"));
            c.cancel(inputDialog(dialog));
        });
        // The typed "NM_099" must not leak into value on any way of cancelling.
        QString value = QStringLiteral("NM_001");

        EXPECT_FALSE(
            InputString(QStringLiteral("复制数据集"), QStringLiteral("请输入新的数据集标识："), value));
        EXPECT_EQ(value, QStringLiteral("NM_001"));
    }
}

TEST(InputString, PasswordShowsAnAsteriskPerCharacter)
{
    ScriptedPrompter prompter;
    prompter.answerModal([](QDialog& dialog) {
        TFormDialogs& input = inputDialog(dialog);
        EXPECT_EQ(input.Edits->echoMode(), QLineEdit::Password);
        // The style is asked for its password character, which must be '*'.
        EXPECT_EQ(
            input.Edits->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, input.Edits),
            u'*');
        // Accepting directly without typing leaves value "abc" and returns true.
        input.accept();
    });
    QString value = QStringLiteral("abc");

    EXPECT_TRUE(InputString(QStringLiteral("密码"), QStringLiteral("请输入密码："), value, true));
    EXPECT_EQ(value, QStringLiteral("abc"));
}
