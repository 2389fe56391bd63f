// The desktop's commands and what the logged-in user may reach of them.
#include "app/forms/FormSys.h"

#include "app/DesktopTexts.h"
#include "app/MacroTable.h"
#include "app/MenuAvailability.h"
#include "app/SysParam.h"
#include "app/forms/AboutBox.h"
#include "app/forms/InputPassWordDlg.h"
#include "app/forms/PathTool.h"
#include "platform/ui/CalendarForm.h"
#include "platform/ui/Prompter.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace dorvex {

namespace {

const QString Notice = QStringLiteral("提示");

} // namespace

void TFormSys::defineCommands(const DesktopCommands& given)
{
    const QHash<QString, std::function<void()>> own{
        {QStringLiteral("帮助"), [] {}},
        {QStringLiteral("关于"), [this] { ShowAbout(); }},
        {QStringLiteral("当前配置"), [this] { ShowCurrentConfiguration(); }},
        {QStringLiteral("数据配置"), [this] { ChooseDataFolder(); }},
        {QStringLiteral("重新登录"), [this] { UserBtnClick(); }},
        {QStringLiteral("退出"), [this] { QuitProgram(); }},
    };
    commands_ = given.windows;
    // Own commands are inserted last, so for a caption in both tables the desktop's own command
    // replaces the given window.
    commands_.insert(own);
}

void TFormSys::ApplyMenuAvailability()
{
    const MenuAvailability availability = menuAvailabilityFor(SysParam.CurrentUser);
    // A submenu entry is enabled without a command; a plain item needs one in commands_.
    const auto setItem = [this](const QString& caption, bool enabled, bool shown = true) {
        QAction* item = menuItem(caption);
        item->setEnabled(enabled && (item->menu() != nullptr || hasCommand(caption)));
        item->setVisible(shown);
    };
    // Everything is first enabled and shown, so a previous user's restrictions do not carry over
    // when login changes the user.
    for (auto item = menuItems_.cbegin(); item != menuItems_.cend(); ++item)
        setItem(item.key(), true);
    setItem(QStringLiteral("修改密码"), availability.changePasswordEnabled);
    // System tools and data configuration are hidden rather than disabled when the user may not
    // reach them.
    setItem(QStringLiteral("系统工具"), true, availability.systemToolsShown);
    setItem(QStringLiteral("数据配置"), true, availability.dataConfigurationShown);
    setItem(QStringLiteral("基本信息"), availability.basicInformationEnabled);
    setItem(QStringLiteral("用户管理"), availability.userManagementEnabled);
    setItem(QStringLiteral("市场管理"), availability.marketManagementEnabled);

    static const QStringList managementButtons{QStringLiteral("摊位管理"), QStringLiteral("发票管理"),
                                               QStringLiteral("收据管理")};
    for (auto button = shortcutButtons_.cbegin(); button != shortcutButtons_.cend(); ++button) {
        // Only the three management buttons depend on the user; every button still needs a command
        // to be enabled.
        const bool allowed =
            !managementButtons.contains(button.key()) || availability.managementButtonsEnabled;
        button.value()->setEnabled(allowed && hasCommand(button.key()));
    }
}

void TFormSys::UserBtnClick()
{
    // The new user's hint and menus are in place before the login writes ShellDesktop.ini, so
    // a failing write never leaves the previous user's menus behind it.
    RunLogin([this] {
        refreshUserHint();
        ApplyMenuAvailability();
    });
}

void TFormSys::DateBtnClick()
{
    // The hint and macro table are refilled from SysParam.WorkDate once the calendar returns.
    SelectDate(SysParam.WorkDate);
    refreshDateHint();
    RefillMacroTable();
}

void TFormSys::ShowCurrentConfiguration()
{
    ui::prompter().message(ui::MessageKind::Information, currentConfigurationMessage(), Notice);
}

void TFormSys::ChooseDataFolder()
{
    // The restart notice appears only when ChooseDataFolderSetting returns true.
    if (ChooseDataFolderSetting())
        ui::prompter().message(ui::MessageKind::Information, RestartForDataFolderMessage, Notice);
}

void TFormSys::ShowAbout()
{
    // The box lives on the stack for the modal run and is destroyed when this returns.
    TAboutBox about(this);
    ui::prompter().runModal(about);
}

} // namespace dorvex
