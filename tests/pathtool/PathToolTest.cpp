/*
 * Drives the data-folder tool and its folder dialog through a ScriptedPrompter, which hands out
 * queued answers in order and records each prompt shown. RunPathTool asks for a folder, warns when
 * it lacks either database file, stores the path in ShellDesktop.ini and ends with one
 * confirmation message. The tests check what reaches that file, which prompts appeared, and that
 * cancelling or failing leaves the file as it was. ProgramFolderGuard supplies the program folder
 * in which config finds the file.
 */
#include "app/forms/PathTool.h"
#include "app/ConfigFiles.h"
#include "app/ProgramFolderGuard.h"
#include "platform/ui/BrowseForFolderDialog.h"
#include "platform/error/AppError.h"
#include "platform/ini/IniFile.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dorvex;
using namespace dorvex::test;

namespace {

const QString Title = QStringLiteral("请指定数据库所在的路径:");

QByteArray fileBytes(const QString& fileName)
{
    QFile file(fileName);
    // Returns an empty array when the file cannot be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A data folder as the databases leave it: its two database files (their content is not looked at).
void putDatabases(const QString& folder)
{
    // Opening for writing creates each file empty; a failing ASSERT returns only from this helper,
    // not from the calling test.
    for (const QString& name : {QStringLiteral("Sysinfo.mdb"), QStringLiteral("Varnolt.MDB")}) {
        QFile file(QDir(folder).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
}

} // namespace

// A trailing separator is stripped from the chosen folder, except from the root.
TEST(BrowseForFolderDialog, ReturnsTheFolderWithoutATrailingSeparatorExceptTheRoot)
{
    QTemporaryDir data;
    const QString folder = data.filePath(QStringLiteral("市场数据"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const struct
    {
        QString chosen;
        QString expected;
    } cases[] = {{folder + u'/', folder}, {folder, folder}, {"/", "/"}};
    for (const auto& c : cases) {
        ScriptedPrompter prompter;
        prompter.answerFolder(c.chosen);
        TBrowseForFolderDialog dialog;
        dialog.setTitle(Title);

        EXPECT_TRUE(dialog.Execute());
        EXPECT_EQ(dialog.folder(), c.expected);
        EXPECT_EQ(prompter.prompts().front().caption, Title);
    }
}

// Three runs: the first picks the temporary folder, the second cancels and returns false, the
// third picks a file and throws; neither later run replaces the folder kept from the first.
TEST(BrowseForFolderDialog, CancelledOrNotAFolderKeepsTheLastFolder)
{
    QTemporaryDir data;
    QFile file(data.filePath(QStringLiteral("Sysinfo.mdb")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ScriptedPrompter prompter;
    prompter.answerFolder(data.path()).answerFolder(std::nullopt).answerFolder(file.fileName());
    TBrowseForFolderDialog dialog;

    EXPECT_TRUE(dialog.Execute());
    EXPECT_FALSE(dialog.Execute());
    EXPECT_THROW(dialog.Execute(), AppError);
    EXPECT_EQ(dialog.folder(), data.path());
}

// The answered folder carries a trailing separator that is gone from the stored setting; with both
// databases present, no question comes before the single closing message.
TEST(PathTool, ConfirmingCreatesTheFileWithTheSingleSectionAndSaysSo)
{
    ProgramFolderGuard program;
    QTemporaryDir data;
    putDatabases(data.path());
    ScriptedPrompter prompter;
    prompter.answerFolder(data.path() + u'/').answer(Answer::Ok);

    RunPathTool();

    EXPECT_EQ(config::dataFolderSetting(), data.path());
    ini::IniFile written(config::shellDesktopPath());
    EXPECT_EQ(written.readSection(QStringLiteral("系统配置")),
              QStringList{QStringLiteral("数据路径=") + data.path()});
    ASSERT_EQ(prompter.prompts(PromptKind::Message).size(), 1);
    const Prompt shown = prompter.prompts(PromptKind::Message).front();
    EXPECT_EQ(shown.text, QStringLiteral("数据库的路径已经变为：%1,请检查！").arg(data.path()));
    EXPECT_EQ(shown.caption, QStringLiteral("提示"));
    EXPECT_EQ(shown.buttons, Buttons::Ok);
    EXPECT_EQ(prompter.prompts(PromptKind::Folder).front().caption, Title);
}

// Three answers are queued: the root folder, Ok to the missing-databases question, Ok to the
// closing message. Keys beside the data path, and other sections, survive the rewrite.
TEST(PathTool, ConfirmingChangesOnlyTheDataFolderOfAnExistingFile)
{
    ProgramFolderGuard program;
    program.putFile(QStringLiteral("ShellDesktop.ini"),
                    QStringLiteral("[系统配置]\r\n数据路径=/old\r\n用户代号=2\r\n[收款收据]\r\n主管=王\r\n"));
    ScriptedPrompter prompter;
    prompter.answerFolder(QStringLiteral("/")).answer(Answer::Ok).answer(Answer::Ok);

    RunPathTool();

    // The folder choice opens at the configured folder; the root holds no databases, which the
    // user is told before it is stored.
    EXPECT_EQ(prompter.prompts(PromptKind::Folder).front().folder, QStringLiteral("/old/"));
    EXPECT_EQ(config::dataFolderSetting(), QStringLiteral("/"));
    EXPECT_EQ(config::lastLoginChoice(), 2);
    EXPECT_EQ(config::receiptSignatories().supervisor, QStringLiteral("王"));
}

// With no file, cancelling creates none; with one, its bytes stay identical, and neither run shows
// a message.
TEST(PathTool, CancellingWritesNothingAndSaysNothing)
{
    ProgramFolderGuard program;
    ScriptedPrompter prompter;
    prompter.answerFolder(std::nullopt);
    RunPathTool();
    EXPECT_FALSE(program.exists(QStringLiteral("ShellDesktop.ini")));

    program.putFile(QStringLiteral("ShellDesktop.ini"), QStringLiteral("[系统配置]\r\n数据路径=/old\r\n"));
    const QByteArray before = fileBytes(config::shellDesktopPath());
    prompter.answerFolder(std::nullopt);
    RunPathTool();
    EXPECT_EQ(fileBytes(config::shellDesktopPath()), before);
    EXPECT_TRUE(prompter.prompts(PromptKind::Message).isEmpty());
}

TEST(PathTool, AnUnwritableFileIsAnErrorWithoutTheClosingMessage)
{
    ProgramFolderGuard program;
    // A program folder that is a plain file cannot receive ShellDesktop.ini, whoever runs the test.
    program.putFile(QStringLiteral("plain"), QStringLiteral("x"));
    // DORVEX_HOME points the program folder at the plain file, so the ini file cannot be written
    // inside it.
    qputenv("DORVEX_HOME", QFile::encodeName(program.path() + QStringLiteral("plain")));
    QTemporaryDir data;
    putDatabases(data.path());
    ScriptedPrompter prompter;
    prompter.answerFolder(data.path());

    EXPECT_THROW(RunPathTool(), AppError);

    EXPECT_TRUE(prompter.prompts(PromptKind::Message).isEmpty());
}

// The question names every missing file, joined with 、, and defaults to Cancel; only Ok stores the
// folder, and that case needs a second Ok for the closing message.
TEST(PathTool, AFolderWithoutTheDatabasesIsStoredOnlyWhenTheUserSaysSoAfterBeingTold)
{
    QTemporaryDir data;
    const QString empty = data.filePath(QStringLiteral("空"));
    const QString onlySystem = data.filePath(QStringLiteral("只有系统库"));
    ASSERT_TRUE(QDir().mkpath(empty) && QDir().mkpath(onlySystem));
    // Opening for writing creates an empty system database, leaving only the other file missing.
    QFile(QDir(onlySystem).filePath(QStringLiteral("Sysinfo.mdb"))).open(QIODevice::WriteOnly);
    const struct
    {
        QString folder;
        QString missing;
        Answer answer;
    } cases[] = {
        {empty, QStringLiteral("Sysinfo.mdb、Varnolt.MDB"), Answer::Cancel},
        {onlySystem, QStringLiteral("Varnolt.MDB"), Answer::Cancel},
        {onlySystem, QStringLiteral("Varnolt.MDB"), Answer::Ok},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        ProgramFolderGuard program;
        ScriptedPrompter prompter;
        prompter.answerFolder(c.folder).answer(c.answer);
        if (c.answer == Answer::Ok)
            prompter.answer(Answer::Ok); // the closing message

        RunPathTool();

        const Prompt question = prompter.prompts(PromptKind::Message).front();
        EXPECT_EQ(question.text,
                  QStringLiteral("数据文件夹“%1”中没有数据库文件%2。\n仍然要把它设为数据库的路径吗？")
                      .arg(c.folder, c.missing));
        EXPECT_EQ(question.buttons, Buttons::OkCancelDefaultCancel);
        EXPECT_EQ(program.exists(QStringLiteral("ShellDesktop.ini")), c.answer == Answer::Ok);
    }
}
