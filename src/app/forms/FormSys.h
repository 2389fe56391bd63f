#pragma once

#include "app/RestoreChannel.h"
#include "app/forms/DesktopCommands.h"

#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <functional>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QToolButton;

namespace dorvex {

class TStartMenu;

// The desktop ("系统主界面"): the main window of the run. A full-screen picture with a column of
// shortcut buttons, a task bar with the start button, a quick-launch strip, a text area and the
// tray (user and date). Every function is opened from the start menu or a shortcut button.
class TFormSys : public QWidget
{
    Q_OBJECT
public:
    // Creation steps up to the start menu's side band: working date, macros, user, availability.
    // The commands open the other folders' windows.
    explicit TFormSys(DesktopCommands commands, QWidget* parent = nullptr);

    // The remaining creation steps, run once the desktop is on the screen so that the reminder
    // shows above it: the catalogue tables, the application database and the reminder. An error
    // is shown and ends these steps; the desktop stays open.
    void CompleteStartUp();

    TStartMenu* StartMenu;
    QFrame* TaskBar;
    QToolButton* StartBtn;
    QList<QToolButton*> QuickLaunchButtons; // 查找文件, 使系统最小化, three more, exit
    QLabel* TaskText;
    QToolButton* UserBtn;
    QToolButton* DateBtn;

    // The start menu item or shortcut button of a caption; nullptr when there is none.
    QAction* menuItem(const QString& caption) const { return menuItems_.value(caption); }
    QToolButton* shortcutButton(const QString& caption) const { return shortcutButtons_.value(caption); }
    // True when the caption has a command, so that its item can be enabled.
    bool hasCommand(const QString& caption) const { return commands_.contains(caption); }

    void StartBtnClick();
    void UserBtnClick(); // logs in anew, as "重新登录"
    void DateBtnClick();
    void ApplyMenuAvailability();
    void ShowCurrentConfiguration(); // "当前配置"
    void ChooseDataFolder();         // "数据配置"
    void ShowAbout();                // "关于"
    void MinimiseProgram();          // "使系统最小化"
    // "退出" and the exit button: ends the program after a question whose default is No, so that
    // a stray key on the button loses nothing open.
    void QuitProgram();
    // WM_USER+3: restored when minimised, otherwise brought to the front.
    void RestoreOrBringToFront();
    // Answers the restore messages of the channel that start-up claimed for the program folder,
    // and closes it when the desktop closes.
    void AnswerRestoreRequests(RestoreChannel& channel);

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The dispatch table: the desktop's own commands and the windows it was given, by menu
    // caption. An item without one is disabled.
    void defineCommands(const DesktopCommands& given);
    void buildStartMenu();
    QWidget* buildShortcutColumn();
    QFrame* buildTaskBar();
    void runCommand(const QString& caption);
    void refreshDateHint();
    void refreshUserHint();

    QHash<QString, std::function<void()>> commands_;
    std::function<void()> beforeApplicationDatabase_;
    std::function<void()> afterApplicationDatabase_;
    QHash<QString, QAction*> menuItems_;
    QHash<QString, QToolButton*> shortcutButtons_;
    QPixmap background_;
    QPointer<RestoreChannel> restoreChannel_;
};

} // namespace dorvex
