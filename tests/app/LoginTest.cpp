#include "ProgramFolderGuard.h"
#include "ScratchDatabases.h"
#include "support/ReadOnlyFolder.h"
#include "support/ScriptedPrompter.h"

#include "app/ConfigFiles.h"
#include "app/DataModules.h"
#include "app/Database.h"
#include "app/Login.h"
#include "app/SysParam.h"
#include "app/forms/InputPassWordDlg.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace dorvex;
using dorvex::test::ScriptedPrompter;

namespace {

// A system database whose user table holds the given users, open on SysADOConnection,
// with a program folder of its own for ShellDesktop.ini.
class LoginTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString file = scratch.create(SystemDatabaseFile);
        OpenJetDatabase(modules.SysADOConnection, file, SystemDatabasePassword);
        modules.SysADOConnection.execute(QStringLiteral(
            "CREATE TABLE Users (UserName VARCHAR(20), PassWord VARCHAR(20), UserType VARCHAR(10))"));
        addUser(QStringLiteral("张三丰"), QStringLiteral("abc"), QStringLiteral("管理员级"));
        addUser(QStringLiteral("张三"), QStringLiteral("zs"), QStringLiteral("操作员级"));
        addUser(QStringLiteral("李四"), QStringLiteral(" sp "), QStringLiteral("查询用户"));
        SysParam.CurrentUser = {};
    }

    void addUser(const QString& name, const QString& password, const QString& level)
    {
        modules.SysADOConnection.execute(QStringLiteral("INSERT INTO Users VALUES (?, ?, ?)"),
                                         {name, password, level});
    }

    // Answers the next login dialog: picks the entry at position choice (unless negative) and
    // types each password in turn, pressing OK after each. A dialog still open after the last
    // one is closed as cancelled.
    void answerLogin(int choice, const QStringList& passwords)
    {
        captions.clear();
        shownInDialog.clear();
        prompter.answerModal([choice, passwords, this](QDialog& dialog) {
            auto& login = static_cast<TInputPassWordDlg&>(dialog);
            if (choice >= 0)
                login.YHMC_BOX->setCurrentIndex(choice);
            shownChoice = login.YHMC_BOX->currentIndex();
            for (const QString& password : passwords) {
                login.PASS_Edit->setText(password);
                EXPECT_EQ(login.PASS_Edit->displayText(), QString(password.size(), QLatin1Char('*')));
                login.OkBtnClick();
                captions << login.windowTitle();
                shownInDialog << (login.AttemptsLabel->isVisible() ? login.AttemptsLabel->text() : QString());
                if (!login.isVisible())
                    break;
            }
        });
    }

    bool login(int choice, const QStringList& passwords)
    {
        answerLogin(choice, passwords);
        return RunLogin();
    }

    ProgramFolderGuard program;
    ScratchDatabases scratch;
    TDataModules modules;
    ScriptedPrompter prompter;
    QStringList captions;
    QStringList shownInDialog; // the attempts line of the dialog, empty while hidden
    int shownChoice = -1;
};

} // namespace

TEST_F(LoginTest, PasswordsCompareWithoutCaseAndTypedSpacesAreTrimmed)
{
    struct Case
    {
        int choice;
        QString typed;
        bool succeeds;
    } cases[] = {
        {1, QStringLiteral("ABC"), true},
        {1, QStringLiteral("  abc "), true},
        {1, QStringLiteral("ab c"), false},
        {3, QStringLiteral("sp"), false}, // stored with spaces around it: never matches
        {3, QStringLiteral(" sp "), false},
        {0, QStringLiteral("kqwrmxtp5804"), true}, // the placeholder takes the developer phrase
        {0, QStringLiteral("abc"), false},         // and nothing else
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(login(c.choice, {c.typed}), c.succeeds);
    }
}

TEST_F(LoginTest, SuccessSetsTheUserAndRemembersTheChoiceOnly)
{
    EXPECT_FALSE(login(2, {QStringLiteral("wrong")}));
    EXPECT_FALSE(program.exists(QStringLiteral("ShellDesktop.ini")));
    EXPECT_TRUE(SysParam.CurrentUser.UserName.isEmpty());

    // 张三 is the beginning of 张三丰, listed before him: he still logs in as himself.
    ASSERT_TRUE(login(2, {QStringLiteral("zs")}));
    EXPECT_EQ(SysParam.CurrentUser.UserCode, QStringLiteral("001"));
    EXPECT_EQ(SysParam.CurrentUser.UserName, QStringLiteral("张三"));
    EXPECT_EQ(SysParam.CurrentUser.UserLevel, QStringLiteral("操作员级"));
    EXPECT_EQ(config::lastLoginChoice(), 2);

    // The next login preselects the remembered entry; a failed one keeps the user.
    EXPECT_FALSE(login(-1, {QStringLiteral("abc")}));
    EXPECT_EQ(shownChoice, 2);
    EXPECT_EQ(SysParam.CurrentUser.UserName, QStringLiteral("张三"));

    ASSERT_TRUE(login(0, {QStringLiteral("KQWRMXTP5804")}));
    EXPECT_EQ(SysParam.CurrentUser.UserCode, QStringLiteral("999"));
    EXPECT_EQ(SysParam.CurrentUser.UserName, QStringLiteral("系统开发员"));
    EXPECT_EQ(SysParam.CurrentUser.UserLevel, QStringLiteral("开发员级"));
    EXPECT_EQ(config::lastLoginChoice(), 0);
}

TEST_F(LoginTest, WrongPasswordsShowTheAttemptsLeftAndTheThirdSaysWhatFollowsBeforeTheDialogCloses)
{
    // At start-up nobody is logged in: the program ends.
    answerLogin(1, {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"), QStringLiteral("abc")});
    prompter.answer(test::Answer::Ok);
    EXPECT_FALSE(RunLogin());
    ASSERT_EQ(captions.size(), 3); // the fourth try never comes
    EXPECT_EQ(captions[1], QStringLiteral("提示：输入的密码有错误，你还有1次登录机会！"));
    EXPECT_EQ(shownInDialog[0], QStringLiteral("提示：输入的密码有错误，你还有2次登录机会！"));
    EXPECT_EQ(shownInDialog[1], captions[1]);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages().front(), QStringLiteral("密码已经连续3次输入错误，程序将退出！"));
    EXPECT_FALSE(program.exists(QStringLiteral("ShellDesktop.ini")));

    // From the desktop the user logged in stays, and the message says so.
    prompter.clear();
    SysParam.CurrentUser = {QStringLiteral("001"), QStringLiteral("张三"), QStringLiteral("操作员级")};
    answerLogin(1, {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")});
    prompter.answer(test::Answer::Ok);
    EXPECT_FALSE(RunLogin());
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages().front(),
              QStringLiteral("密码已经连续3次输入错误，仍由用户“张三”继续使用。"));
    EXPECT_EQ(SysParam.CurrentUser.UserName, QStringLiteral("张三"));
}

TEST_F(LoginTest, RememberedChoicePastTheListPreselectsThePlaceholder)
{
    config::setLastLoginChoice(9);
    EXPECT_FALSE(login(-1, {QStringLiteral("abc")}));
    EXPECT_EQ(shownChoice, 0);
    EXPECT_TRUE(login(-1, {DeveloperPassPhrase}));
}

TEST_F(LoginTest, AShellDesktopIniThatCannotBeWrittenIsShownOnceAfterTheUserIsAppliedAndTheLoginStands)
{
    const test::ReadOnlyFolder readOnly(program.path());
    answerLogin(2, {QStringLiteral("zs")});
    prompter.answer(ui::Answer::Ok);
    int errorsWhenApplied = -1;
    QString userWhenApplied;
    ASSERT_TRUE(RunLogin([&] {
        errorsWhenApplied = prompter.prompts(test::PromptKind::Message).size();
        userWhenApplied = SysParam.CurrentUser.UserName;
    }));

    EXPECT_EQ(errorsWhenApplied, 0);
    EXPECT_EQ(userWhenApplied, QStringLiteral("张三"));
    EXPECT_EQ(SysParam.CurrentUser.UserLevel, QStringLiteral("操作员级"));
    const QList<test::Prompt> errors = prompter.prompts(test::PromptKind::Message);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0].messageKind, ui::MessageKind::Error);
    EXPECT_TRUE(errors[0].text.contains(QStringLiteral("ShellDesktop.ini"))) << errors[0].text.toStdString();
}
