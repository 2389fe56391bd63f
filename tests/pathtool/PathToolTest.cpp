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
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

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

TEST(PathTool, ConfirmingCreatesTheFileWithTheSingleSectionAndSaysSo)
{
    ProgramFolderGuard program;
    QTemporaryDir data;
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

TEST(PathTool, ConfirmingChangesOnlyTheDataFolderOfAnExistingFile)
{
    ProgramFolderGuard program;
    program.putFile(QStringLiteral("ShellDesktop.ini"),
                    QStringLiteral("[系统配置]\r\n数据路径=/old\r\n用户代号=2\r\n[收款收据]\r\n主管=王\r\n"));
    ScriptedPrompter prompter;
    prompter.answerFolder(QStringLiteral("/")).answer(Answer::Ok);

    RunPathTool();

    EXPECT_EQ(config::dataFolderSetting(), QStringLiteral("/"));
    EXPECT_EQ(config::lastLoginChoice(), 2);
    EXPECT_EQ(config::receiptSignatories().supervisor, QStringLiteral("王"));
}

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
    qputenv("DORVEX_HOME", QFile::encodeName(program.path() + QStringLiteral("plain")));
    QTemporaryDir data;
    ScriptedPrompter prompter;
    prompter.answerFolder(data.path());

    EXPECT_THROW(RunPathTool(), AppError);

    EXPECT_TRUE(prompter.prompts(PromptKind::Message).isEmpty());
}
