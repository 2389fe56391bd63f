/*
 * Checks the prompter layer. While a ScriptedPrompter exists, ui::prompter() answers from its
 * queue in order and records each prompt with its kind, caption and buttons. A prompt with no
 * matching answer, or an answer never used, fails the test. The file also checks that save and
 * open names get a default extension only when they have none, and that qtFileFilter rewrites
 * pipe-separated filter strings into Qt's form.
 */
#include "platform/ui/FormDialogs.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/QtPrompter.h"
#include "support/ScriptedPrompter.h"

#include <QDialog>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace dorvex;
using namespace dorvex::test;

TEST(Prompter, SaveAndOpenDialogsAddTheDefaultExtensionToANameWithoutOne)
{
    const struct
    {
        QString chosen;
        QString extension;
        QString expected;
    } cases[] = {
        {"/tmp/demo", "pas", "/tmp/demo.pas"},
        {"/tmp/demo.sql", "pas", "/tmp/demo.sql"},
        {"/tmp/数据.v1/demo", "txt", "/tmp/数据.v1/demo.txt"},
        {"/tmp/demo", "", "/tmp/demo"},
    };
    // The extension is added only when the file name has no suffix. A dot in a folder name does
    // not count, and an empty extension leaves the name as chosen.
    for (const auto& c : cases) {
        ScriptedPrompter prompter;
        prompter.answerSaveFile(c.chosen).answerOpenFile(c.chosen);
        const ui::FileDialogRequest request{QStringLiteral("另存为"), QStringLiteral("SQL脚本 (*.sql)|*.sql"),
                                            c.extension, QString(), QString()};
        EXPECT_EQ(ui::prompter().saveFileName(request), c.expected);
        EXPECT_EQ(ui::prompter().openFileName(request), c.expected);
    }
}

TEST(Prompter, FileFiltersAreWrittenAsQtReadsThem)
{
    const struct
    {
        QString filter;
        QString expected;
    } cases[] = {
        {"Text file (*.txt)|*.txt|Any file (*.*)|*.*", "Text file (*.txt);;Any file (*.*)"},
        {"HTML File (*.htm; *.html)|*.htm", "HTML File (*.htm)"},
        {"所有支持文件(*.wav,*.mid,*.mp3)|*.wav;*.mid;*.mp3|声音文件(*.wav)|*.wav",
         "所有支持文件 (*.wav *.mid *.mp3);;声音文件 (*.wav)"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::qtFileFilter(c.filter), c.expected) << c.filter.toStdString();
}

TEST(ScriptedPrompter, AnswersFromItsQueueAndRecordsWhatWasAsked)
{
    ScriptedPrompter prompter;
    // Answers are used in order. Yes goes to confirmYesNo, Cancel makes confirmOkCancel false, the
    // text goes to InputString, and nullopt goes to chooseFolder. beep takes no answer but is
    // still recorded.
    prompter.answer(Answer::Yes)
        .answer(Answer::Cancel)
        .answerText(QStringLiteral("A12"))
        .answerFolder(std::nullopt);

    EXPECT_TRUE(ui::prompter().confirmYesNo(QStringLiteral("删除这条记录吗？")));
    EXPECT_FALSE(ui::prompter().confirmOkCancel(QStringLiteral("继续吗？"), QStringLiteral("警告信息")));
    QString line;
    EXPECT_TRUE(InputString(QStringLiteral("行号"), QStringLiteral("请输入行号："), line));
    EXPECT_EQ(line, QStringLiteral("A12"));
    EXPECT_EQ(ui::prompter().chooseFolder(QStringLiteral("请指定数据库所在的路径:")), std::nullopt);
    ui::prompter().beep();

    // Five prompts are recorded, the beep included.
    ASSERT_EQ(prompter.prompts().size(), 5);
    EXPECT_EQ(prompter.prompts()[0].buttons, Buttons::YesNo);
    // A prompt asked without a caption is recorded with DefaultCaption.
    EXPECT_EQ(prompter.prompts()[0].caption, ui::DefaultCaption);
    EXPECT_EQ(prompter.prompts()[1].caption, QStringLiteral("警告信息"));
    EXPECT_EQ(prompter.prompts()[1].buttons, Buttons::OkCancel);
    EXPECT_EQ(prompter.prompts()[2].kind, PromptKind::Modal);
    EXPECT_EQ(prompter.prompts()[2].caption, QStringLiteral("行号"));
    EXPECT_EQ(prompter.prompts()[3].caption, QStringLiteral("请指定数据库所在的路径:"));
    EXPECT_EQ(prompter.prompts()[4].kind, PromptKind::Beep);
}

TEST(ScriptedPrompter, APromptWithoutAnAnswerFailsTheTestAndIsCancelled)
{
    ScriptedPrompter prompter;
    Answer answer = Answer::Yes;
    // EXPECT_NONFATAL_FAILURE requires the statement to raise a test failure whose message
    // contains "no scripted answer". The unanswered prompt returns Cancel.
    EXPECT_NONFATAL_FAILURE(answer = ui::prompter().message(MessageKind::Question, QStringLiteral("保存吗？"),
                                                            ui::DefaultCaption, Buttons::YesNoCancel),
                            "no scripted answer");
    EXPECT_EQ(answer, Answer::Cancel);

    prompter.answer(Answer::Ok);
    std::optional<QString> folder = QStringLiteral("/");
    // The queued Ok is for a message box, so chooseFolder fails with a message naming that kind
    // and returns nullopt. The Ok stays queued and is used by the information call below, so the
    // destructor finds nothing left over.
    EXPECT_NONFATAL_FAILURE(folder = ui::prompter().chooseFolder(QStringLiteral("路径")), "message box");
    EXPECT_EQ(folder, std::nullopt);
    ui::prompter().information(QStringLiteral("the answer stays for the message box"));
}

TEST(ScriptedPrompter, AnAnswerLeftUnusedFailsTheTest)
{
    // The failure is raised when the prompter is destroyed with its Ok answer still queued.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompter prompter;
            prompter.answer(Answer::Ok);
        },
        "never asked for");
}

TEST(ScriptedPrompter, RunsAModalWindowThroughItsScript)
{
    ScriptedPrompter prompter;
    // The second script leaves the dialog open. runModal then reports Rejected and hides the
    // dialog.
    prompter.answerModal([](QDialog& dialog) { dialog.accept(); }).answerModal([](QDialog&) {});
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("业务时间"));

    EXPECT_EQ(ui::prompter().runModal(dialog), QDialog::Accepted);
    EXPECT_EQ(ui::prompter().runModal(dialog), QDialog::Rejected) << "a window left open is cancelled";
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(prompter.prompts(PromptKind::Modal).front().caption, QStringLiteral("业务时间"));
}
