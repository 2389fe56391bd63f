/*
 * Tests the main desktop window TFormSys as start-up builds it on the DesktopDataFolder fixture.
 * The tests cover which menus and buttons each user level can use, re-login, the working-date
 * button and its macros, the data-folder setting, running from a read-only program folder or
 * without the application database, the start menu, keys on the quick-launch buttons, the about
 * box, and the restore channel that lets a second start bring the desktop forward. Each test sets
 * SysParam.CurrentUser through logInAs before it builds the desktop. Dialogs are answered through
 * the fixture's ScriptedPrompter, with answers queued before the action that shows them.
 */
#include "DesktopDataFolder.h"
#include "support/ReadOnlyFolder.h"

#include "app/ConfigFiles.h"
#include "app/DatabaseFiles.h"
#include "app/DesktopTexts.h"
#include "app/Login.h"
#include "app/MacroTable.h"
#include "app/RestoreChannel.h"
#include "app/StartMenuLayout.h"
#include "app/forms/AboutBox.h"
#include "app/forms/FormSys.h"
#include "app/forms/InputPassWordDlg.h"
#include "app/forms/StartMenu.h"
#include "program/ProgramAssembly.h"
#include "tools/forms/ScriptManagerForm.h"
#include "platform/db/ConnectionString.h"
#include "platform/ui/CalendarForm.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <cstddef>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace dorvex;
using dorvex::test::PromptKind;

namespace {

// A desktop made as start-up makes it, for a user of the given level.
class DesktopTest : public DesktopDataFolder
{
protected:
    // Only sets the current user in SysParam with a fixed code, without a dialog or a database
    // check, so any name and level can be used, even ones missing from the user table.
    void logInAs(const QString& name, const QString& level)
    {
        SysParam.CurrentUser = {QStringLiteral("001"), name, level};
    }

    // Answers the login dialog with the entry of the user table named and its password.
    void answerLogin(const QString& name, const QString& password)
    {
        // Queues the answer for the next modal dialog, which must be the login dialog or the cast
        // throws std::bad_cast. LoadExpectedPassword runs after the name is picked and before the
        // password is typed and OK is clicked.
        prompter.answerModal([name, password](QDialog& dialog) {
            auto& login = dynamic_cast<TInputPassWordDlg&>(dialog);
            login.YHMC_BOX->setCurrentIndex(login.YHMC_BOX->findText(name));
            login.LoadExpectedPassword();
            login.PASS_Edit->setText(password);
            login.OkBtnClick();
        });
    }

    bool usable(TFormSys& desktop, const QString& caption) const
    {
        // The returned action is dereferenced without a check, so the caption must exist on the
        // desktop.
        const QAction* item = desktop.menuItem(caption);
        return item->isEnabled() && item->isVisible();
    }

    // What a user can open: the item and every submenu on the way to it are usable.
    bool reachable(TFormSys& desktop, const QString& caption) const
    {
        // Finds the layout line with this caption and recurses through its submenu caption, so an
        // item counts only when it and each enclosing submenu are enabled and visible. An item
        // that is usable but sits under a hidden submenu is not reachable, and a caption missing
        // from the layout gives false.
        for (const StartMenuLine& line : startMenuLayout())
            if (line.caption == caption)
                return usable(desktop, caption) &&
                       (line.submenu.isEmpty() || reachable(desktop, line.submenu));
        return false;
    }
};

// A client of the restore channel held open by the test, to see when the desktop has done with it.
class ChannelClient
{
public:
    // The socket is created in the initialiser; a failed connect is recorded as a test failure
    // instead of throwing.
    explicit ChannelClient(const QString& name) : socket_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray encoded = name.toUtf8();
        // The name goes into the abstract socket namespace: sun_path[0] stays zero from the
        // zero-initialised address, and the length covers only the header, that byte and the UTF-8
        // name, with no terminating zero.
        std::memcpy(address.sun_path + 1, encoded.constData(), static_cast<size_t>(encoded.size()));
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + encoded.size());
        EXPECT_EQ(::connect(socket_, reinterpret_cast<sockaddr*>(&address), length), 0);
    }
    ~ChannelClient() { ::close(socket_); }
    // Copies are deleted because two copies would close the same descriptor.
    ChannelClient(const ChannelClient&) = delete;
    ChannelClient& operator=(const ChannelClient&) = delete;

    void send(const QByteArray& text)
    {
        // Writes the whole text, then shuts the write side so the desktop reaches end of stream
        // after it.
        EXPECT_EQ(::write(socket_, text.constData(), static_cast<size_t>(text.size())), text.size());
        ::shutdown(socket_, SHUT_WR);
    }
    // True once the desktop has closed its end.
    bool hungUp() const
    {
        pollfd waiting{socket_, POLLIN, 0};
        char byte = 0;
        // A zero-timeout poll that reports the socket readable, followed by a peek returning 0
        // bytes, means the peer has closed. Peeking leaves any data unread, and a silent open peer
        // keeps poll at 0, which gives false.
        return ::poll(&waiting, 1, 0) > 0 && ::recv(socket_, &byte, 1, MSG_PEEK) == 0;
    }

private:
    int socket_;
};

} // namespace

TEST_F(DesktopTest, DeveloperSeesSystemToolsButCannotChangeThePassword)
{
    logInAs(DeveloperUserName, DeveloperLevel);
    // The desktop is built after the user is set, from the standard command set.
    TFormSys desktop(MakeDesktopCommands());
    EXPECT_EQ(desktop.windowTitle(), QStringLiteral("系统主界面"));
    EXPECT_TRUE(desktop.menuItem(QStringLiteral("系统工具"))->isVisible());
    EXPECT_FALSE(desktop.menuItem(QStringLiteral("修改密码"))->isEnabled());
    EXPECT_TRUE(desktop.menuItem(QStringLiteral("数据配置"))->isVisible());
    EXPECT_TRUE(desktop.menuItem(QStringLiteral("基本信息"))->isEnabled());
    EXPECT_TRUE(desktop.menuItem(QStringLiteral("市场管理"))->isEnabled());
    // The user button's tooltip carries the logged-in user's name.
    EXPECT_EQ(desktop.UserBtn->toolTip(), DeveloperUserName);
    // Always there, whatever the level.
    for (const char* always :
         {"数据查询", "报表管理", "帮助", "关于", "当前配置", "重新登录", "退出", "到期摊位"})
        EXPECT_TRUE(usable(desktop, QString::fromUtf8(always))) << always;
}

TEST_F(DesktopTest, WhatEachLevelCanOpenByCaption)
{
    const QStringList dependsOnLevel{QStringLiteral("管区编码"), QStringLiteral("摊位信息"),
                                     QStringLiteral("单摊业主"), QStringLiteral("数据字典"),
                                     QStringLiteral("数据配置")};
    // Each case lists which of the five level-dependent captions are reachable, in dependsOnLevel
    // order, because opens is built by walking that list and compared as an ordered list. Levels
    // must match exactly: the administrator level with a trailing space gets nothing, and the
    // developer's name with the operator level gets only the operator's menus.
    const struct
    {
        QString name;
        QString level;
        QStringList opens; // of dependsOnLevel
    } cases[] = {
        {DeveloperUserName, DeveloperLevel, dependsOnLevel},
        {QStringLiteral("管理员"),
         QStringLiteral("管理员级"),
         {QStringLiteral("管区编码"), QStringLiteral("摊位信息"), QStringLiteral("单摊业主"),
          QStringLiteral("数据配置")}},
        {QStringLiteral("操作员"), QStringLiteral("操作员级"), {QStringLiteral("单摊业主")}},
        {QStringLiteral("查询员"), QStringLiteral("查询用户"), {}},
        // A user table entry named like the developer gets its level's menus, not the developer's.
        {DeveloperUserName, QStringLiteral("操作员级"), {QStringLiteral("单摊业主")}},
        // An unknown level gets no more than a query user.
        {QStringLiteral("王五"), QStringLiteral("管理员级 "), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.name + QLatin1Char('/') + c.level).toStdString());
        logInAs(c.name, c.level);
        // A new desktop is built for each case, after that case's user is set.
        TFormSys desktop(MakeDesktopCommands());
        QStringList opens;
        for (const QString& caption : dependsOnLevel)
            if (reachable(desktop, caption))
                opens << caption;
        EXPECT_EQ(opens, c.opens);
        // These five stay reachable at every level, the unknown one included.
        for (const char* always : {"到期摊位", "当前配置", "关于", "重新登录", "退出"})
            EXPECT_TRUE(reachable(desktop, QString::fromUtf8(always))) << always;
    }
}

TEST_F(DesktopTest, EveryEntryAndTaskButtonIsEnabledForTheDeveloper)
{
    logInAs(DeveloperUserName, DeveloperLevel);
    TFormSys desktop(MakeDesktopCommands());
    for (const char* entry : {"摊位管理", "收据管理", "发票管理", "管区编码", "摊位类型", "行业编码", "发票项目",
                              "收据费用", "摊位信息", "单摊业主", "双摊业主", "数据字典", "摊位查询", "发票查询",
                              "收据查询", "租金查询", "图形分析", "摊位明细表", "报表管理器", "单摊选号", "双摊选号",
                              "数据提取", "用户管理", "数据转移", "脚本管理器", "票据调整"})
        EXPECT_TRUE(desktop.menuItem(QString::fromUtf8(entry))->isEnabled()) << entry;
    // Task buttons are looked up by caption through shortcutButton, separately from the menu
    // items.
    for (const char* button : {"摊位管理", "收据管理", "发票管理", "到期摊位", "收据查询"})
        EXPECT_TRUE(desktop.shortcutButton(QString::fromUtf8(button))->isEnabled()) << button;
}

TEST_F(DesktopTest, QueryUserHasMarketAndBasicInformationDisabledAndReLoginAppliesTheNewLevel)
{
    logInAs(QStringLiteral("查询员"), QStringLiteral("查询用户"));
    TFormSys desktop(MakeDesktopCommands());
    EXPECT_FALSE(desktop.menuItem(QStringLiteral("市场管理"))->isEnabled());
    EXPECT_FALSE(desktop.menuItem(QStringLiteral("基本信息"))->isEnabled());
    for (const char* button : {"摊位管理", "收据管理", "发票管理"})
        EXPECT_FALSE(desktop.shortcutButton(QString::fromUtf8(button))->isEnabled()) << button;
    EXPECT_FALSE(desktop.menuItem(QStringLiteral("系统工具"))->isVisible());
    EXPECT_FALSE(desktop.menuItem(QStringLiteral("数据配置"))->isVisible());
    EXPECT_TRUE(usable(desktop, QStringLiteral("到期摊位")));

    // Queued before the trigger because the login dialog is modal; the passwords must match the
    // user-table entries in the copied seed database.
    answerLogin(QStringLiteral("管理员"), QStringLiteral("admin"));
    desktop.menuItem(QStringLiteral("重新登录"))->trigger();
    EXPECT_EQ(desktop.UserBtn->toolTip(), QStringLiteral("管理员"));
    EXPECT_TRUE(desktop.menuItem(QStringLiteral("数据配置"))->isVisible());
    EXPECT_TRUE(desktop.menuItem(QStringLiteral("基本信息"))->isEnabled());
    EXPECT_TRUE(desktop.menuItem(QStringLiteral("市场管理"))->isEnabled());

    // An operator after the administrator: 数据配置 hidden, 基本信息 disabled again.
    answerLogin(QStringLiteral("操作员"), QStringLiteral("oper"));
    // The user button opens the same re-login as the menu item.
    desktop.UserBtn->click();
    EXPECT_EQ(desktop.UserBtn->toolTip(), QStringLiteral("操作员"));
    EXPECT_FALSE(desktop.menuItem(QStringLiteral("数据配置"))->isVisible());
    EXPECT_FALSE(desktop.menuItem(QStringLiteral("基本信息"))->isEnabled());
    EXPECT_TRUE(desktop.menuItem(QStringLiteral("市场管理"))->isEnabled());

    // A cancelled login changes nothing.
    prompter.answerModal([](QDialog& dialog) { dialog.reject(); });
    // Rejecting the login dialog must leave SysParam's level, not just the tooltip, as the
    // operator login set it.
    desktop.UserBtn->click();
    EXPECT_EQ(desktop.UserBtn->toolTip(), QStringLiteral("操作员"));
    EXPECT_EQ(SysParam.CurrentUser.UserLevel, QStringLiteral("操作员级"));
}

TEST_F(DesktopTest, FromAReadOnlyInstallationEverythingWorksAndUnsavedSettingsAreToldOnce)
{
    logInAs(QStringLiteral("查询员"), QStringLiteral("查询用户"));
    // Makes the program folder read-only, so settings written to ShellDesktop.ini there cannot be
    // saved.
    const test::ReadOnlyFolder readOnly(program.path());
    TFormSys desktop(MakeDesktopCommands());
    // A reminder with something to show, so that it runs whole.
    {
        // A separate connection inserts a stall whose end date JSRQ is three days after the
        // working date, so the start-up reminder has a row to list; the connection goes out of
        // scope before start-up runs.
        db::Connection stalls;
        stalls.setConnectionString(db::ConnectionString::forJetFile(dataFile(ApplicationDatabaseFile),
                                                                    SystemDatabasePassword));
        stalls.open();
        stalls.execute(QStringLiteral("INSERT INTO NM_001 (SSGQ, TWBH, TWXH, JSRQ) VALUES ('副食区', '1', '1', ?)"),
                       {SysParam.WorkDate.addDays(3)});
    }
    // The reminder's list dialog is rejected.
    prompter.answerModal([](QDialog& list) { list.reject(); });
    desktop.CompleteStartUp();

    // Two logins: the last user cannot be remembered either time.
    for (int round = 0; round < 2; ++round) {
        answerLogin(QStringLiteral("管理员"), QStringLiteral("admin"));
        // Only the first login's failed save queues an OK for an error box; the single error
        // message expected at the end shows that the second failed save is not reported again.
        if (round == 0)
            prompter.answer(ui::Answer::Ok);
        desktop.UserBtn->click();
    }
    EXPECT_EQ(SysParam.CurrentUser.UserLevel, QStringLiteral("管理员级"));
    EXPECT_EQ(desktop.UserBtn->toolTip(), QStringLiteral("管理员"));
    EXPECT_TRUE(desktop.menuItem(QStringLiteral("市场管理"))->isEnabled());

    // An editor opens and closes.
    bool editorOpened = false;
    prompter.answerModal([&](QDialog& editor) {
        editorOpened = true;
        editor.reject();
    });
    // An editor still opens from the read-only installation; its modal is rejected at once.
    desktop.menuItem(QStringLiteral("管区编码"))->trigger();
    EXPECT_TRUE(editorOpened);

    // Exactly one message over the whole test: the error that settings could not be saved, naming
    // ShellDesktop.ini.
    const QList<test::Prompt> errors = prompter.prompts(PromptKind::Message);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0].messageKind, ui::MessageKind::Error);
    EXPECT_TRUE(errors[0].text.contains(QStringLiteral("ShellDesktop.ini"))) << errors[0].text.toStdString();
    EXPECT_TRUE(errors[0].text.startsWith(QStringLiteral("设置无法保存"))) << errors[0].text.toStdString();
}

TEST_F(DesktopTest, TheDateButtonShowsTheWorkingDateAndTheMacrosFollowAChangedOne)
{
    logInAs(DeveloperUserName, DeveloperLevel);
    TFormSys desktop(MakeDesktopCommands());
    // Before any change, the working date is today and the program path is the fixture's program
    // folder.
    EXPECT_EQ(SysParam.WorkDate, QDate::currentDate());
    EXPECT_EQ(SysParam.ProgramPath, program.path());

    // The calendar is given a date and accepted; the tooltip and the 日期 macro then follow it,
    // 2005-03-01 giving 20050301.
    prompter.answerModal([](QDialog& dialog) {
        auto& calendar = dynamic_cast<TCalendarForm&>(dialog);
        calendar.setDate(QDate(2005, 3, 1));
        calendar.accept();
    });
    desktop.DateBtn->click();
    EXPECT_EQ(SysParam.WorkDate, QDate(2005, 3, 1));
    EXPECT_EQ(desktop.DateBtn->toolTip(), QStringLiteral("2005年3月1日"));
    EXPECT_EQ(MacroTable.value(QStringLiteral("日期")), QStringLiteral("20050301"));

    // Cancelled: the date stays, and the hint and macros are refreshed all the same.
    MacroTable.clear();
    // MacroTable was cleared first, so finding 年 as 2005 afterwards shows the macros are rebuilt
    // even when the calendar is cancelled.
    prompter.answerModal([](QDialog& dialog) { dialog.reject(); });
    desktop.DateBtn->click();
    EXPECT_EQ(SysParam.WorkDate, QDate(2005, 3, 1));
    EXPECT_EQ(MacroTable.value(QStringLiteral("年")), QStringLiteral("2005"));

    // Setting WorkDate directly and then cancelling shows the tooltip is rebuilt from
    // SysParam.WorkDate on every click: 2024-12-25 gives 2024年12月25日.
    SysParam.WorkDate = QDate(2024, 12, 25);
    prompter.answerModal([](QDialog& dialog) { dialog.reject(); });
    desktop.DateBtn->click();
    EXPECT_EQ(desktop.DateBtn->toolTip(), QStringLiteral("2024年12月25日"));

    // The script manager's own date command: the hint follows once the manager closes.
    prompter.answerModal([](QDialog& dialog) { dynamic_cast<TScriptManagerForm&>(dialog).BusinessDateClick(); })
        .answerModal([](QDialog& dialog) {
            auto& calendar = dynamic_cast<TCalendarForm&>(dialog);
            calendar.setDate(QDate(2006, 7, 8));
            calendar.accept();
        });
    // The two queued modals are the script manager, whose date command opens the calendar, and
    // then that calendar; the desktop refreshes its hint and macros once the manager returns.
    desktop.menuItem(QStringLiteral("脚本管理器"))->trigger();
    EXPECT_EQ(desktop.DateBtn->toolTip(), QStringLiteral("2006年7月8日"));
    EXPECT_EQ(MacroTable.value(QStringLiteral("日期")), QStringLiteral("20060708"));
}

TEST_F(DesktopTest, DataConfigurationIsShownByCurrentConfigurationWhileTheDatabasesStayOnTheOldFolder)
{
    logInAs(DeveloperUserName, DeveloperLevel);
    TFormSys desktop(MakeDesktopCommands());
    // CompleteStartUp runs the rest of start-up, which opens the catalogue and then the
    // application database.
    desktop.CompleteStartUp();
    const QString oldFolder = SysParam.DataPath;

    // The chosen folder gets empty files named like the system and application databases before it
    // is offered.
    QTemporaryDir chosen;
    for (const QString& name : {SystemDatabaseFile, ApplicationDatabaseFile})
        QFile(QDir(chosen.path()).filePath(name)).open(QIODevice::WriteOnly);
    // Three queued answers: the folder chooser returns the chosen folder, then OK for the restart
    // notice from 数据配置, then OK for the path shown by 当前配置.
    prompter.answerFolder(chosen.path()).answer(ui::Answer::Ok).answer(ui::Answer::Ok);
    desktop.menuItem(QStringLiteral("数据配置"))->trigger();
    desktop.menuItem(QStringLiteral("当前配置"))->trigger();

    const QList<test::Prompt> folders = prompter.prompts(PromptKind::Folder);
    ASSERT_EQ(folders.size(), 1);
    EXPECT_EQ(folders[0].caption, QStringLiteral("请指定数据库所在的路径:"));
    const QList<test::Prompt> messages = prompter.prompts(PromptKind::Message);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0].text, QStringLiteral("你必须重新运行本软件，数据库的配置才会生效！"));
    EXPECT_EQ(messages[0].caption, QStringLiteral("提示"));
    EXPECT_EQ(messages[1].text,
              QStringLiteral("当前使用的数据库路径是：") + chosen.path() + QLatin1Char('/'));
    EXPECT_EQ(messages[1].caption, QStringLiteral("提示"));
    // The stored setting has no trailing slash, while 当前配置 showed the path with one;
    // SysParam.DataPath and the open application database stay on the old folder.
    EXPECT_EQ(config::dataFolderSetting(), chosen.path());
    EXPECT_EQ(SysParam.DataPath, oldFolder);
    EXPECT_EQ(QFileInfo(modules.UserADOConnection.databaseName()).canonicalFilePath(),
              QFileInfo(dataFile(ApplicationDatabaseFile)).canonicalFilePath());

    // Cancelled: nothing written, nothing said.
    prompter.clear();
    // std::nullopt answers the folder chooser as cancelled.
    prompter.answerFolder(std::nullopt);
    desktop.menuItem(QStringLiteral("数据配置"))->trigger();
    EXPECT_EQ(prompter.prompts(PromptKind::Message).size(), 0);
    EXPECT_EQ(config::dataFolderSetting(), chosen.path());
}

TEST_F(DesktopTest, WithoutTheApplicationDatabaseTheDesktopOpensAfterAnErrorBox)
{
    // The application database is removed before start-up.
    ASSERT_TRUE(QFile::remove(dataFile(ApplicationDatabaseFile)));
    logInAs(DeveloperUserName, DeveloperLevel);
    TFormSys desktop(MakeDesktopCommands());
    prompter.answer(ui::Answer::Ok);
    // The single OK answers the error box; the desktop stays built, and the missing file is not
    // recreated.
    desktop.CompleteStartUp();
    const QList<test::Prompt> messages = prompter.prompts(PromptKind::Message);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].messageKind, ui::MessageKind::Error);
    EXPECT_FALSE(modules.UserADOConnection.isOpen());
    // The catalogue was opened before the failing step.
    EXPECT_TRUE(modules.DD_SET.isActive());
    EXPECT_FALSE(QFile::exists(dataFile(ApplicationDatabaseFile)));
}

TEST_F(DesktopTest, StartUpWithNothingDueIsSilentAndClosingClosesBothDatabases)
{
    logInAs(DeveloperUserName, DeveloperLevel);
    TFormSys desktop(MakeDesktopCommands());
    desktop.CompleteStartUp();
    // The seed is copied without demo rows, so no stall is due and start-up shows nothing.
    EXPECT_TRUE(prompter.prompts().isEmpty());
    // Opens the user connection so the check after 退出 shows that quitting closed it.
    modules.UserADOConnection.ensureOpen();
    prompter.answer(ui::Answer::Yes);
    desktop.menuItem(QStringLiteral("退出"))->trigger();
    EXPECT_FALSE(modules.SysADOConnection.isOpen());
    EXPECT_FALSE(modules.UserADOConnection.isOpen());
}

TEST_F(DesktopTest, TheStartButtonOpensTheMenuWithItsSideBandAndARightClickWithout)
{
    logInAs(DeveloperUserName, DeveloperLevel);
    TFormSys desktop(MakeDesktopCommands());
    desktop.resize(1024, 768);
    desktop.show();
    // The menu's width before any side band, compared after the start button opens it.
    const int plainWidth = desktop.StartMenu->sizeHint().width();

    desktop.StartBtn->click();
    EXPECT_TRUE(desktop.StartMenu->isVisible());
    EXPECT_TRUE(desktop.StartMenu->sideBand());
    // The start button opens the menu with a side band that adds exactly TStartMenu::SideBandWidth
    // to its width; hiding the menu clears the band.
    EXPECT_EQ(desktop.StartMenu->sizeHint().width(), plainWidth + TStartMenu::SideBandWidth);
    desktop.StartMenu->hide();
    EXPECT_FALSE(desktop.StartMenu->sideBand());

    // A right-click on the desktop opens the same menu without the band.
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(500, 300),
                                 desktop.mapToGlobal(QPoint(500, 300)));
    QApplication::sendEvent(&desktop, &rightClick);
    EXPECT_TRUE(desktop.StartMenu->isVisible());
    EXPECT_FALSE(desktop.StartMenu->sideBand());
    desktop.StartMenu->hide();
}

TEST_F(DesktopTest, KeysOnTheExitButtonAskFirstAndEnterPressesShortcutButtons)
{
    logInAs(DeveloperUserName, DeveloperLevel);
    int opened = 0;
    DesktopCommands commands = MakeDesktopCommands();
    // The 收据查询 window command is replaced with a counter, so pressing Return on its shortcut
    // button can be counted instead of opening a window.
    commands.windows.insert(QStringLiteral("收据查询"), [&opened] { ++opened; });
    TFormSys desktop(std::move(commands));
    desktop.resize(1024, 768);
    desktop.show();
    // Makes the desktop the active window so the key clicks reach the focused button.
    QApplication::setActiveWindow(&desktop);

    QToolButton* shortcut = desktop.shortcutButton(QStringLiteral("收据查询"));
    shortcut->setFocus();
    QTest::keyClick(shortcut, Qt::Key_Return);
    EXPECT_EQ(opened, 1);

    // Space or Enter on the exit button asks, and Enter in the question (its default) is No.
    QToolButton* exit = desktop.QuickLaunchButtons.last();
    // The last quick-launch button is exit. Each key is answered No, which leaves the desktop
    // shown and the system connection open, and records one question per key.
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        exit->setFocus();
        prompter.answer(ui::Answer::No);
        QTest::keyClick(exit, key);
        EXPECT_TRUE(desktop.isVisible());
        EXPECT_TRUE(modules.SysADOConnection.isOpen());
    }
    ASSERT_EQ(prompter.prompts().size(), 2);
    EXPECT_EQ(prompter.prompts().back().text, QuitQuestion);
    EXPECT_EQ(prompter.prompts().back().buttons, ui::Buttons::YesNoDefaultNo);

    // Answering Yes to the same question hides the desktop and closes the system connection.
    prompter.answer(ui::Answer::Yes);
    QTest::keyClick(exit, Qt::Key_Space);
    EXPECT_FALSE(desktop.isVisible());
    EXPECT_FALSE(modules.SysADOConnection.isOpen());
}

TEST_F(DesktopTest, TheAboutBoxClosesOnAClick)
{
    logInAs(DeveloperUserName, DeveloperLevel);
    TFormSys desktop(MakeDesktopCommands());
    bool closed = false;
    prompter.answerModal([&closed](QDialog& dialog) {
        auto& about = dynamic_cast<TAboutBox&>(dialog);
        // A left click anywhere in the about box accepts and hides it; the check runs inside the
        // modal answer, while the dialog still exists.
        QTest::mouseClick(&about, Qt::LeftButton, {}, QPoint(5, 5));
        closed = about.result() == QDialog::Accepted && !about.isVisible();
    });
    desktop.menuItem(QStringLiteral("关于"))->trigger();
    EXPECT_TRUE(closed);
}

TEST_F(DesktopTest, ASecondStartFindsTheDesktopWhichComesToTheFrontWithoutWaitingOnOtherClients)
{
    logInAs(DeveloperUserName, DeveloperLevel);
    TFormSys desktop(MakeDesktopCommands());
    // The channel name is derived from the program folder, so another folder gets a different
    // name, as checked at the end.
    const QString name = restoreChannelName(program.path());
    RestoreChannel channel;
    // The test claims the name itself and hands the listening channel to the desktop; the spy
    // counts the restore requests the channel emits.
    ASSERT_EQ(channel.listen(name), RestoreChannel::Claim::Listening);
    desktop.AnswerRestoreRequests(channel);
    QSignalSpy requests(&channel, &RestoreChannel::restoreRequested);
    desktop.show();
    // The second quick-launch button minimises the desktop, which gives the restore something to
    // undo.
    desktop.QuickLaunchButtons[1]->click(); // 使系统最小化
    EXPECT_EQ(desktop.QuickLaunchButtons[1]->toolTip(), QStringLiteral("使系统最小化"));
    EXPECT_EQ(desktop.QuickLaunchButtons.last()->toolTip(), QStringLiteral("退出"));
    ASSERT_TRUE(desktop.isMinimized());

    // The second program finds the name held and leaves it, also when it goes.
    {
        // A second channel on the same name reports AnotherDesktop and, when destroyed, leaves the
        // first one listening.
        RestoreChannel second;
        EXPECT_EQ(second.listen(name), RestoreChannel::Claim::AnotherDesktop);
    }
    EXPECT_TRUE(channel.isListening());

    // A stranger's text is read to its end and ignored.
    ChannelClient stranger(name);
    // Text that is not a restore message is read to end of stream and the client is hung up on,
    // with no restore request.
    stranger.send("hello");
    EXPECT_TRUE(QTest::qWaitFor([&stranger] { return stranger.hungUp(); }));
    EXPECT_EQ(requests.count(), 0);
    EXPECT_TRUE(desktop.isMinimized());

    // A client that connects and says nothing does not hold up the one behind it, and is dropped.
    ChannelClient silent(name);
    // The silent client is still connected while the real restore message is served, so one client
    // does not block the next. The silent client is dropped only later: hungUp is false first and
    // true after waiting.
    ASSERT_TRUE(sendRestoreMessage(name));
    EXPECT_TRUE(QTest::qWaitFor([&desktop] { return !desktop.isMinimized(); }));
    EXPECT_EQ(requests.count(), 1);
    EXPECT_FALSE(silent.hungUp());
    EXPECT_TRUE(QTest::qWaitFor([&silent] { return silent.hungUp(); }));

    // Another program folder has a channel of its own; a closed desktop's name is free again.
    EXPECT_NE(restoreChannelName(QStringLiteral("/elsewhere/")), name);
    // Once the desktop closes, nothing answers on the name and a new channel can claim it.
    desktop.close();
    EXPECT_FALSE(sendRestoreMessage(name));
    RestoreChannel next;
    EXPECT_EQ(next.listen(name), RestoreChannel::Claim::Listening);
}
