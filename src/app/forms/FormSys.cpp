/*
 * Builds the desktop window and ties its parts to one dispatch table keyed by caption. Start menu
 * items and shortcut buttons run their caption's command through runCommand, and
 * ApplyMenuAvailability enables what the current user may use. The constructor builds the widgets
 * and fills the working date, macros and hints. CompleteStartUp, called once the window is shown,
 * opens the application database between the two given steps. Closing asks for confirmation only
 * when the system closed the window, then closes both database connections and the restore
 * channel.
 */
#include "app/forms/FormSys.h"

#include "app/DataModules.h"
#include "app/Database.h"
#include "app/DatabaseFiles.h"
#include "app/DesktopTexts.h"
#include "app/Folders.h"
#include "app/MacroTable.h"
#include "app/StartMenuLayout.h"
#include "app/SysParam.h"
#include "app/forms/StartMenu.h"
#include "platform/ui/EnterAsTab.h"
#include "platform/ui/ErrorDisplay.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/ShowingErrors.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace dorvex {

namespace {

const QColor Teal(0x00, 0x80, 0x80);
constexpr int TaskBarHeight = 34;

QIcon deskIcon(const QString& name)
{
    return QIcon(QStringLiteral(":/icons/desk_%1.png").arg(name));
}

// The icon of each shortcut button, by caption.
QString shortcutIconName(const QString& caption)
{
    static const QHash<QString, QString> names{{QStringLiteral("摊位管理"), QStringLiteral("stall")},
                                               {QStringLiteral("发票管理"), QStringLiteral("invoice")},
                                               {QStringLiteral("收据管理"), QStringLiteral("receipt")},
                                               {QStringLiteral("摊位查询"), QStringLiteral("stallquery")},
                                               {QStringLiteral("发票查询"), QStringLiteral("invoicequery")},
                                               {QStringLiteral("收据查询"), QStringLiteral("receiptquery")},
                                               {QStringLiteral("到期摊位"), QStringLiteral("expiring")}};
    return names.value(caption);
}

QToolButton* trayButton(QWidget* parent, const QString& icon)
{
    auto* button = new QToolButton(parent);
    button->setIcon(deskIcon(icon));
    button->setIconSize(QSize(22, 22));
    button->setAutoRaise(true);
    return button;
}

} // namespace

// Only the two start-up steps are moved out of commands; its windows table is still read by
// defineCommands in the body.
TFormSys::TFormSys(DesktopCommands commands, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), StartMenu(new TStartMenu(this)),
      beforeApplicationDatabase_(std::move(commands.beforeApplicationDatabase)),
      afterApplicationDatabase_(std::move(commands.afterApplicationDatabase)),
      background_(QStringLiteral(":/icons/desk_desktop.png"))
{
    setObjectName(QStringLiteral("FormSys"));
    setWindowTitle(QStringLiteral("系统主界面"));
    defineCommands(commands);
    buildStartMenu();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildShortcutColumn(), 1);
    // TaskBar is set here, and paintEvent and StartBtnClick use its height and position.
    layout->addWidget(TaskBar = buildTaskBar());

    // Dates turned into text by default are written "YYYY.MM.DD" (text::shortDate) throughout,
    // so the date display format needs no setting here.
    SysParam.WorkDate = QDate::currentDate();
    SysParam.ProgramPath = programFolder();
    // The hints write tooltips on DateBtn and UserBtn, so the task bar must exist first.
    // ApplyMenuAvailability likewise needs commands_, menuItems_ and shortcutButtons_ already
    // filled.
    refreshDateHint();
    RefillMacroTable();
    refreshUserHint();
    ApplyMenuAvailability();
    StartMenu->setSideBand(false);
    // Enter on a focused shortcut or task bar button presses it, as Space does.
    new ui::EnterAsTab(this);
}

void TFormSys::CompleteStartUp()
{
    // Any std::exception from a step skips the steps after it; e.g. a failed database open means
    // afterApplicationDatabase never runs.
    try {
        if (beforeApplicationDatabase_)
            beforeApplicationDatabase_();
        TDataModules& modules = DataModules();
        OpenJetDatabase(modules.UserADOConnection, SysParam.DataPath + ApplicationDatabaseFile,
                        SystemDatabasePassword);
        if (afterApplicationDatabase_)
            afterApplicationDatabase_();
    } catch (const std::exception& error) {
        // The desktop opens all the same; functions that need what failed report it when used.
        ui::showError(error);
    }
}

void TFormSys::buildStartMenu()
{
    QHash<QString, QMenu*> submenus;
    for (const StartMenuLine& line : startMenuLayout()) {
        // A line names its submenu by caption, so the submenu's own line must come earlier in the
        // layout; lines without one go straight into StartMenu.
        QMenu* menu = line.submenu.isEmpty() ? StartMenu : submenus.value(line.submenu);
        if (line.isSeparator()) {
            menu->addSeparator();
            continue;
        }
        // A caption becomes a submenu when any layout line names it as its submenu; such an entry
        // gets only the menu action, no command.
        const bool hasItems =
            std::any_of(startMenuLayout().begin(), startMenuLayout().end(),
                        [&line](const StartMenuLine& other) { return other.submenu == line.caption; });
        QAction* item = nullptr;
        if (hasItems) {
            QMenu* submenu = menu->addMenu(line.caption);
            styleStartMenu(*submenu);
            submenus.insert(line.caption, submenu);
            item = submenu->menuAction();
        } else {
            item = menu->addAction(line.caption);
            const QString caption = line.caption;
            connect(item, &QAction::triggered, this,
                    ui::showingErrors([this, caption] { runCommand(caption); }));
        }
        // Separators are not recorded, and a repeated caption keeps the later item.
        menuItems_.insert(line.caption, item);
    }
    // The side band shows only while the menu is opened from the start button; hiding resets it
    // for the next right-click popup.
    connect(StartMenu, &QMenu::aboutToHide, this, [this] { StartMenu->setSideBand(false); });
}

QWidget* TFormSys::buildShortcutColumn()
{
    auto* area = new QWidget(this);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(6);
    // Each button runs the same command as the menu item of its caption and is keyed by caption
    // for ApplyMenuAvailability.
    for (const QString& caption : shortcutCaptions()) {
        auto* button = new QToolButton(area);
        button->setText(caption);
        button->setToolTip(caption);
        button->setIcon(deskIcon(shortcutIconName(caption)));
        button->setIconSize(QSize(40, 40));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        button->setFixedSize(84, 72);
        button->setStyleSheet(QStringLiteral("QToolButton { color: white; border: none; }"
                                             "QToolButton:hover { background: rgba(255,255,255,40); }"
                                             // Without a border the style draws no focus: show it.
                                             "QToolButton:focus { border: 1px dotted white; background: rgba(255,255,255,60); }"
                                             "QToolButton:disabled { color: rgba(255,255,255,110); }"));
        connect(button, &QToolButton::clicked, this,
                ui::showingErrors([this, caption] { runCommand(caption); }));
        shortcutButtons_.insert(caption, button);
        column->addWidget(button);
    }
    column->addStretch();
    return area;
}

QFrame* TFormSys::buildTaskBar()
{
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("TaskBar"));
    bar->setFixedHeight(TaskBarHeight);
    bar->setStyleSheet(QStringLiteral("#TaskBar { background: #d4d0c8; border-top: 1px solid white; }"));
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(2, 2, 4, 2);
    layout->setSpacing(2);

    StartBtn = new QToolButton(bar);
    StartBtn->setText(QStringLiteral("开始"));
    StartBtn->setIcon(deskIcon(QStringLiteral("start")));
    StartBtn->setIconSize(QSize(22, 22));
    StartBtn->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    StartBtn->setStyleSheet(QStringLiteral("QToolButton { font-weight: bold; padding: 0 8px; }"));
    connect(StartBtn, &QToolButton::clicked, this, ui::showingErrors(this, &TFormSys::StartBtnClick));
    layout->addWidget(StartBtn);

    const QList<std::pair<QString, QString>> quickLaunch{
        {QStringLiteral("find"), QStringLiteral("查找文件")},
        {QStringLiteral("minimize"), QStringLiteral("使系统最小化")},
        {QStringLiteral("notes"), {}},
        {QStringLiteral("mail"), {}},
        {QStringLiteral("web"), {}},
        {QStringLiteral("exit"), QStringLiteral("退出")}};
    // Buttons are appended in list order, so index 1 is minimise and the last is exit, as the
    // connections below rely on.
    for (const auto& [icon, hint] : quickLaunch) {
        QToolButton* button = trayButton(bar, icon);
        button->setToolTip(hint);
        QuickLaunchButtons.append(button);
        layout->addWidget(button);
    }
    connect(QuickLaunchButtons[1], &QToolButton::clicked, this,
            ui::showingErrors(this, &TFormSys::MinimiseProgram));
    connect(QuickLaunchButtons.last(), &QToolButton::clicked, this, ui::showingErrors(this, &TFormSys::QuitProgram));

    TaskText = new QLabel(QStringLiteral("  市场管理信息系统"), bar);
    TaskText->setFrameShape(QFrame::StyledPanel);
    TaskText->setFrameShadow(QFrame::Sunken);
    layout->addWidget(TaskText, 1);

    UserBtn = trayButton(bar, QStringLiteral("user"));
    DateBtn = trayButton(bar, QStringLiteral("calendar"));
    // The calendar picture replaces the icon trayButton set.
    DateBtn->setIcon(QIcon(QStringLiteral(":/icons/calendar.png")));
    connect(UserBtn, &QToolButton::clicked, this, ui::showingErrors(this, &TFormSys::UserBtnClick));
    connect(DateBtn, &QToolButton::clicked, this, ui::showingErrors(this, &TFormSys::DateBtnClick));
    layout->addWidget(UserBtn);
    layout->addWidget(DateBtn);
    return bar;
}

void TFormSys::runCommand(const QString& caption)
{
    // A caption without an entry does nothing; ApplyMenuAvailability keeps such items disabled.
    const auto command = commands_.constFind(caption);
    if (command != commands_.constEnd())
        (*command)();
    // The script manager has its own command for the working date.
    if (caption == QStringLiteral("脚本管理器"))
        refreshDateHint();
}

void TFormSys::refreshDateHint()
{
    // The tooltip follows SysParam.WorkDate, so this must run after anything that changes the
    // date.
    DateBtn->setToolTip(workDateHint(SysParam.WorkDate));
}

void TFormSys::refreshUserHint()
{
    UserBtn->setToolTip(SysParam.CurrentUser.UserName);
}

void TFormSys::StartBtnClick()
{
    StartMenu->setSideBand(true);
    const QPoint corner = TaskBar->mapToGlobal(QPoint(0, 0));
    // Opens the menu above the task bar's left corner. E.g. with the bar at global y 1046 and a
    // menu 300 high, the menu's top is at 746 and its bottom meets the bar.
    StartMenu->popup(QPoint(corner.x(), corner.y() - StartMenu->sizeHint().height()));
}

void TFormSys::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Teal);
    // The picture is stretched over the area above the task bar. The bar's strip is only teal, and
    // so is the whole window when the picture failed to load.
    const QRect picture(0, 0, width(), height() - TaskBar->height());
    if (!background_.isNull())
        painter.drawPixmap(picture, background_);
}

void TFormSys::contextMenuEvent(QContextMenuEvent* event)
{
    StartMenu->setSideBand(false);
    // A right-click opens the same menu at the cursor, without the side band.
    StartMenu->popup(event->globalPos());
}

void TFormSys::QuitProgram()
{
    // close() raises a non-spontaneous closeEvent, which does not ask again.
    if (ui::prompter().confirmDefaultNo(QuitQuestion))
        close();
}

void TFormSys::closeEvent(QCloseEvent* event)
{
    // The system's close request (Alt+F4) asks as 退出 does; the program's own close has asked.
    if (event->spontaneous() && !ui::prompter().confirmDefaultNo(QuitQuestion)) {
        event->ignore();
        return;
    }
    TDataModules& modules = DataModules();
    modules.SysADOConnection.close();
    modules.UserADOConnection.close();
    // The QPointer is null when no channel was given or the channel has been destroyed.
    if (restoreChannel_)
        restoreChannel_->close();
    event->accept();
}

void TFormSys::MinimiseProgram()
{
    showMinimized();
}

void TFormSys::AnswerRestoreRequests(RestoreChannel& channel)
{
    restoreChannel_ = &channel;
    // Each call adds a connection; the channel given last is the one closed.
    connect(&channel, &RestoreChannel::restoreRequested, this, &TFormSys::RestoreOrBringToFront);
}

void TFormSys::RestoreOrBringToFront()
{
    if (isMinimized()) {
        // Clears only the minimised flag, keeping any maximised or full-screen state, and asks for
        // activation.
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        show();
    }
    raise();
    activateWindow();
}

} // namespace dorvex
