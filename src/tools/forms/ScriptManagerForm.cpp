// The script manager's window: menus, tool bar, pages, field-name panel and status bar.
#include "tools/forms/ScriptManagerForm.h"

#include "platform/ui/ErrorDisplay.h"
#include "platform/ui/KeepOpenOnEscape.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/ShowingErrors.h"
#include "tools/DesktopPrograms.h"
#include "tools/forms/ScriptFindDialog.h"
#include "tools/forms/ScriptPage.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <functional>

namespace dorvex {

namespace {

// A menu entry: caption, key, what it does (none: an entry the menu shows without a command).
// A key that an entry before it already takes is only shown.
QAction* entry(QMenu* menu, const QString& caption, const QKeySequence& key, QObject* receiver,
               std::function<void()> handler, const QString& hint = {})
{
    // Builds one menu entry and returns its QAction, so callers can keep it in a field or reuse it
    // as a tool-bar button. The receiver is the connection's context object, so the handler is
    // disconnected once the receiver is destroyed.
    QAction* action = menu->addAction(caption);
    if (!key.isEmpty())
        action->setShortcut(key);
    // Without a hint, the status tip is the caption up to its first "(". For example "撤销(&Z)"
    // gives "撤销", and a caption with no "(", such as "显示当前连接", is used whole. The tip reaches the
    // last status-bar panel through event().
    action->setStatusTip(hint.isEmpty() ? caption.section(QLatin1Char('('), 0, 0) : hint);
    // The handler is passed through ui::showingErrors rather than connected bare. An entry with no
    // handler is disabled, so it is listed but can never be chosen; none of those entries is given
    // a key.
    if (handler)
        QObject::connect(action, &QAction::triggered, receiver, ui::showingErrors([handler] { handler(); }));
    else
        action->setEnabled(false);
    return action;
}

// Appends a tab and the key text to the caption. A menu draws text after the tab in its shortcut
// column, so the key is displayed without any shortcut being bound. For example the "输出到EXECL文件"
// entry reads "…\tCtrl+E", while Ctrl+E itself stays with ActClose.
QAction* shownKey(QAction* action, const QString& key)
{
    action->setText(action->text() + QLatin1Char('\t') + key);
    return action;
}

} // namespace

// Sets up the window in the order the members depend on. buildMenus must run before buildToolBar,
// whose buttons are the QAction fields the menus create. buildFieldNamePanel must run before the
// layout adds FieldNamePanel. buildStatusBar fills Panels, and event() writes every status tip
// into the last of them.
TScriptManagerForm::TScriptManagerForm(QWidget* parent)
    : QDialog(parent), MainMenu(new QMenuBar(this)), ToolBar1(new QToolBar(this)), Pages(new QTabWidget(this)),
      StatusBar1(new QStatusBar(this)), FindDialog(new TScriptFindDialog(this)), PageMenu(new QMenu(this)),
      idleTimer_(new QTimer(this))
{
    setWindowTitle(QStringLiteral("SQL脚本管理器"));
    setObjectName(QStringLiteral("ScriptManagerForm"));
    // Although this is a QDialog, it gets the frame of an ordinary window with maximize and close
    // buttons, and it opens maximized.
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowState(Qt::WindowMaximized);
    ui::keepOpenOnEscape(*this);
    setFont(QFont(QStringLiteral("宋体")));
    buildMenus();
    buildToolBar();
    buildFieldNamePanel();
    buildStatusBar();
    Pages->setDocumentMode(true);
    Pages->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right-click on the tab bar opens PageMenu at the pointer. The point arrives in tab-bar
    // coordinates, but popup needs screen coordinates, hence mapToGlobal.
    connect(Pages->tabBar(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PageMenu->popup(Pages->tabBar()->mapToGlobal(at)); });
    // refreshCaret runs on every change of the current page.
    connect(Pages, &QTabWidget::currentChanged, this, [this] { refreshCaret(); });

    // Zero margins and spacing let the tool bar, pages, field-name panel and status bar sit edge
    // to edge.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // setMenuBar puts the menu bar above everything the layout holds, apart from the widget order
    // that follows.
    layout->setMenuBar(MainMenu);
    layout->addWidget(ToolBar1);
    // Pages has stretch 1, so it alone takes the height the other widgets leave. FieldNamePanel
    // sits in the layout while hidden and takes space only once shown.
    layout->addWidget(Pages, 1);
    layout->addWidget(FieldNamePanel);
    layout->addWidget(StatusBar1);

    // The find dialog's three signals map onto FindNextClick, ReplaceClick and ReplaceAllClick.
    // Each call is handed to ui::runShowingErrorsLater instead of being made directly inside the
    // dialog's signal.
    connect(FindDialog, &TScriptFindDialog::findNext, this, [this] { ui::runShowingErrorsLater([this] { FindNextClick(); }); });
    connect(FindDialog, &TScriptFindDialog::replace, this, [this] { ui::runShowingErrorsLater([this] { ReplaceClick(); }); });
    connect(FindDialog, &TScriptFindDialog::replaceAll, this,
            [this] { ui::runShowingErrorsLater([this] { ReplaceAllClick(); }); });
    // refreshKeyStates is polled every 300 ms through showingErrors. It is also called once
    // directly, so the key panels are filled before the first timeout.
    connect(idleTimer_, &QTimer::timeout, this,
            ui::showingErrors(this, &TScriptManagerForm::refreshKeyStates));
    idleTimer_->start(300);
    refreshKeyStates();

    // The window opens with one new page. updateMenus comes after NewPage so that it sees that
    // page.
    NewPage();
    updateMenus();
}

// Defined here rather than in the header because destroying the std::unique_ptr<QPrinter> member
// needs the complete QPrinter type, which this file includes and the header only forward-declares.
TScriptManagerForm::~TScriptManagerForm() = default;

// Creates every menu and PageMenu. The entries stored in fields are the ones the tool bar and
// other methods use later. Three keys appear twice: Ctrl+E, F12 and Ctrl+K are bound to Close,
// Save As and the field-name panel, and the later entries showing the same keys only display them
// through shownKey.
void TScriptManagerForm::buildMenus()
{
    QMenu* file = MainMenu->addMenu(QStringLiteral("文件(&F)"));
    ActNew = entry(file, QStringLiteral("新建(&N)"), QKeySequence(QStringLiteral("Ctrl+N")), this, [this] { NewPage(); },
                   QStringLiteral("新建一个脚本页"));
    ActOpen = entry(file, QStringLiteral("打开(&O)..."), QKeySequence(QStringLiteral("Ctrl+O")), this,
                    [this] { OpenFile(); }, QStringLiteral("打开脚本文件"));
    // ClosePage returns false when its question was cancelled; the menu has no use for that result
    // and drops it.
    ActClose = entry(file, QStringLiteral("关闭(&C)"), QKeySequence(QStringLiteral("Ctrl+E")), this,
                     [this] { ClosePage(activePage()); }, QStringLiteral("关闭当前页"));
    ActCloseAll = entry(file, QStringLiteral("全部关闭(&E)"), {}, this, [this] { CloseAllPages(); },
                        QStringLiteral("关闭所有页"));
    file->addSeparator();
    ActSave = entry(file, QStringLiteral("保存(&S)"), QKeySequence(QStringLiteral("Ctrl+S")), this,
                    [this] { SaveClick(); }, QStringLiteral("保存当前页"));
    ActSaveAs = entry(file, QStringLiteral("另存为(&A)..."), QKeySequence(Qt::Key_F12), this, [this] { SaveAsClick(); },
                      QStringLiteral("以新的文件名保存当前页"));
    ActSaveAll = entry(file, QStringLiteral("全部保存(&I)"), {}, this, [this] { SaveAllClick(); },
                       QStringLiteral("保存所有页"));
    file->addSeparator();
    ActPrint = entry(file, QStringLiteral("打印(&P)"), QKeySequence(QStringLiteral("Ctrl+P")), this,
                     [this] { PrintClick(); }, QStringLiteral("打印脚本"));
    ActPrintSetup = entry(file, QStringLiteral("打印设置(&T)..."), QKeySequence(QStringLiteral("Ctrl+Shift+P")), this,
                          [this] { PrintSetupClick(); }, QStringLiteral("设置打印机和纸张"));
    file->addSeparator();
    // Exit goes through close(), so it passes through the same closeEvent as the window's close
    // button.
    ActExit = entry(file, QStringLiteral("退出(&X)"), QKeySequence(QStringLiteral("Alt+F4")), this, [this] { close(); },
                    QStringLiteral("关闭脚本管理器"));

    EditMenu = MainMenu->addMenu(QStringLiteral("编辑(&E)"));
    // onEditor turns a QPlainTextEdit slot into a handler for the active page's editor, calling it
    // through the member pointer. For example, onEditor(&QPlainTextEdit::undo) runs
    // page->Editor->undo(). With no active page the handler does nothing.
    const auto onEditor = [this](void (QPlainTextEdit::*slot)()) {
        return [this, slot] {
            if (TScriptPage* page = activePage())
                (page->Editor->*slot)();
        };
    };
    entry(EditMenu, QStringLiteral("撤销(&Z)"), QKeySequence(QStringLiteral("Ctrl+Z")), this,
          onEditor(&QPlainTextEdit::undo));
    entry(EditMenu, QStringLiteral("全选(&A)"), QKeySequence(QStringLiteral("Ctrl+A")), this,
          onEditor(&QPlainTextEdit::selectAll));
    EditMenu->addSeparator();
    entry(EditMenu, QStringLiteral("剪切(&X)"), QKeySequence(QStringLiteral("Ctrl+X")), this,
          onEditor(&QPlainTextEdit::cut));
    entry(EditMenu, QStringLiteral("复制(&C)"), QKeySequence(QStringLiteral("Ctrl+C")), this,
          onEditor(&QPlainTextEdit::copy));
    entry(EditMenu, QStringLiteral("粘贴(&V)"), QKeySequence(QStringLiteral("Ctrl+V")), this,
          onEditor(&QPlainTextEdit::paste));
    EditMenu->addSeparator();
    entry(EditMenu, QStringLiteral("转为小写(&S)"), QKeySequence(QStringLiteral("Ctrl+L")), this,
          [this] { LowerCaseClick(); });
    entry(EditMenu, QStringLiteral("转为大写(&B)"), QKeySequence(QStringLiteral("Ctrl+D")), this,
          [this] { UpperCaseClick(); });
    QMenu* trim = EditMenu->addMenu(QStringLiteral("删去空格"));
    entry(trim, QStringLiteral("删左边(&L)"), {}, this, [this] { TrimLeftClick(); });
    entry(trim, QStringLiteral("删右边(&R)"), {}, this, [this] { TrimRightClick(); });
    entry(trim, QStringLiteral("删两边(&B)"), {}, this, [this] { TrimBothClick(); });
    entry(EditMenu, QStringLiteral("选择当前行(&L)"), QKeySequence(QStringLiteral("Alt+Y")), this,
          [this] { SelectLineClick(); });
    entry(EditMenu, QStringLiteral("删除当前行(&Y)"), QKeySequence(QStringLiteral("Ctrl+Y")), this,
          [this] { DeleteLineClick(); });
    // Word wrap is checkable and starts checked. A checkable QAction flips its check before
    // emitting triggered, so WordWrapClick already sees the new state.
    ActWordWrap = entry(EditMenu, QStringLiteral("自动换行(&W)"), QKeySequence(QStringLiteral("Ctrl+W")), this,
                        [this] { WordWrapClick(); });
    ActWordWrap->setCheckable(true);
    ActWordWrap->setChecked(true);
    QMenu* insert = EditMenu->addMenu(QStringLiteral("插入(&I)"));
    // The five insert entries get no handler, so they are listed but disabled.
    for (const QString& caption : {QStringLiteral("插入日期"), QStringLiteral("插入时间"), QStringLiteral("插入星期"),
                                   QStringLiteral("插入特殊字符(&C)..."), QStringLiteral("插入文件(&F)...")})
        entry(insert, caption, {}, this, {});

    SearchMenu = MainMenu->addMenu(QStringLiteral("搜索(&S)"));
    entry(SearchMenu, QStringLiteral("查找(&F)..."), QKeySequence(QStringLiteral("Ctrl+F")), this, [this] { FindClick(); });
    entry(SearchMenu, QStringLiteral("查找下一个(&N)"), QKeySequence(Qt::Key_F3), this, [this] { FindNextClick(); });
    entry(SearchMenu, QStringLiteral("查找并替换(&E)..."), QKeySequence(QStringLiteral("Ctrl+R")), this,
          [this] { ReplaceDialogClick(); });
    entry(SearchMenu, QStringLiteral("跳至第几行(&L)..."), {}, this, [this] { GoToLineClick(); });

    QMenu* functions = MainMenu->addMenu(QStringLiteral("功能(&M)"));
    entry(functions, QStringLiteral("显示当前连接"), {}, this, {});
    ActChooseDatabase = entry(functions, QStringLiteral("选择数据库"), QKeySequence(Qt::Key_F8), this, [this] { ChooseDatabaseClick(); },
          QStringLiteral("选择脚本要执行的数据库"));
    ActRun = entry(functions, QStringLiteral("执行SQL脚本"), QKeySequence(Qt::Key_F9), this, [this] { RunScriptClick(); },
          QStringLiteral("执行当前页的SQL脚本"));
    functions->addSeparator();
    // Read-only is checkable and starts checked.
    ActReadOnly = entry(functions, QStringLiteral("只读状态"), {}, this, [this] { ReadOnlyClick(); });
    ActReadOnly->setCheckable(true);
    ActReadOnly->setChecked(true);
    ActFieldNames = entry(functions, QStringLiteral("输出字段名称"), QKeySequence(QStringLiteral("Ctrl+K")), this,
                          [this] { FieldNamesClick(); }, QStringLiteral("显示或隐藏字段名称栏"));
    // Field names starts unchecked, matching FieldNamePanel, which buildFieldNamePanel leaves
    // hidden.
    ActFieldNames->setCheckable(true);
    // Listed disabled, with "Ctrl+E" only displayed, since ActClose owns that key.
    shownKey(entry(functions, QStringLiteral("输出到EXECL文件"), {}, this, {}), QStringLiteral("Ctrl+E"));
    entry(functions, QStringLiteral("外部宏变量编辑器"), {}, this, [this] { MacroTableClick(); },
          QStringLiteral("显示宏变量表"));
    functions->addSeparator();
    entry(functions, QStringLiteral("查看剪贴板(&T)..."), {}, this, [this] { ClipboardClick(); });
    // F12 is only displayed here, because ActSaveAs holds the real F12. The entry is checkable, so
    // its check mark flips on each choice.
    ActMusic = shownKey(entry(functions, QStringLiteral("播放背景音乐(&P)..."), {}, this, [this] { MusicClick(); }),
                        QStringLiteral("F12"));
    ActMusic->setCheckable(true);
    entry(functions, QStringLiteral("执行其它程序(&O)..."), QKeySequence(QStringLiteral("Ctrl+F9")), this,
          [this] { RunProgramClick(); });

    QMenu* font = MainMenu->addMenu(QStringLiteral("字体(&T)"));
    entry(font, QStringLiteral("放大(&B)"), QKeySequence(QStringLiteral("Ctrl+=")), this, [this] { FontBiggerClick(); });
    entry(font, QStringLiteral("缩小(&S)"), QKeySequence(QStringLiteral("Ctrl+-")), this, [this] { FontSmallerClick(); });
    entry(font, QStringLiteral("默认字体(&D)"), {}, this, [this] { DefaultFontClick(); });
    entry(font, QStringLiteral("设置(&F)..."), {}, this, [this] { ChooseFontClick(); });

    QMenu* colour = MainMenu->addMenu(QStringLiteral("颜色(&C)"));
    entry(colour, QStringLiteral("前景色(&F)..."), {}, this, [this] { ForegroundClick(); });
    entry(colour, QStringLiteral("背景色(&B)..."), {}, this, [this] { BackgroundClick(); });
    entry(colour, QStringLiteral("默认前景色"), {}, this, {});
    entry(colour, QStringLiteral("默认背景色"), {}, this, {});

    QMenu* options = MainMenu->addMenu(QStringLiteral("选项(&O)"));
    ActBusinessDate = entry(options, QStringLiteral("设置业务时间(&Y)"), {}, this, [this] { BusinessDateClick(); });
    // Ctrl+K is only displayed here; ActFieldNames holds the real key.
    shownKey(entry(options, QStringLiteral("设置键盘速度(&K)..."), {}, this, [this] { KeyboardClick(); }),
             QStringLiteral("Ctrl+K"));
    ActScreenSaver = entry(options, QStringLiteral("开始屏幕保护(&S)"), {}, this, [this] { ScreenSaverClick(); });
    entry(options, QStringLiteral("配置脚本管理器(&O)..."), {}, this, {});

    QMenu* window = MainMenu->addMenu(QStringLiteral("窗口(&W)"));
    // Multi-row starts unchecked. The status-bar entry starts checked, matching the status bar
    // shown at start.
    ActMultiRow = entry(window, QStringLiteral("多行显示(M)"), {}, this, [this] { MultiRowClick(); });
    ActMultiRow->setCheckable(true);
    ActStatusBar = entry(window, QStringLiteral("显示状态栏(&B)"), {}, this, [this] { StatusBarClick(); });
    ActStatusBar->setCheckable(true);
    ActStatusBar->setChecked(true);

    QMenu* help = MainMenu->addMenu(QStringLiteral("帮助(&H)"));
    entry(help, QStringLiteral("帮助主题(&H)"), {}, this, {});
    entry(help, QStringLiteral("索引(&I)"), {}, this, {});
    entry(help, QStringLiteral("如何使用帮助"), {}, this, {});
    help->addSeparator();
    entry(help, QStringLiteral("关于本程序(&A)"), {}, this, [this] { AboutClick(); });

    // The tab-bar context menu. Every entry acts on activePage() or on all pages, never on the
    // particular tab the pointer was over.
    entry(PageMenu, QStringLiteral("关闭当前页"), {}, this, [this] { ClosePage(activePage()); });
    entry(PageMenu, QStringLiteral("关闭所有页"), {}, this, [this] { CloseAllPages(); });
    PageMenu->addSeparator();
    entry(PageMenu, QStringLiteral("新建"), {}, this, [this] { NewPage(); });
    entry(PageMenu, QStringLiteral("打开"), {}, this, [this] { OpenFile(); });
    PageMenu->addSeparator();
    entry(PageMenu, QStringLiteral("保存"), {}, this, [this] { SaveClick(); });
    entry(PageMenu, QStringLiteral("另存为..."), {}, this, [this] { SaveAsClick(); });
    entry(PageMenu, QStringLiteral("全部保存"), {}, this, [this] { SaveAllClick(); });
    PageMenu->addSeparator();
    // PageFind and PageReplace are the only page-menu entries kept in fields.
    PageFind = entry(PageMenu, QStringLiteral("查找"), {}, this, [this] { FindClick(); });
    PageReplace = entry(PageMenu, QStringLiteral("替换"), {}, this, [this] { ReplaceDialogClick(); });
    PageMenu->addSeparator();
    entry(PageMenu, QStringLiteral("退出程序"), {}, this, [this] { close(); });
}

// Needs buildMenus to have run, since every button is an action that buildMenus created.
void TScriptManagerForm::buildToolBar()
{
    ToolBar1->setIconSize(QSize(20, 20));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The buttons are the menu entries themselves, so checks, keys and availability agree.
    const auto add = [this](QStyle::StandardPixmap picture, const QString& hint, QAction* same) {
        // The icon is set on the shared action, so the menu entry shows it beside its caption too.
        // The tool tip serves the button, and the status tip set in entry() stays as it was.
        same->setIcon(style()->standardIcon(picture));
        same->setToolTip(hint);
        ToolBar1->addAction(same);
    };
    add(QStyle::SP_FileIcon, QStringLiteral("新建"), ActNew);
    add(QStyle::SP_DialogOpenButton, QStringLiteral("打开"), ActOpen);
    add(QStyle::SP_DialogSaveButton, QStringLiteral("保存"), ActSave);
    add(QStyle::SP_DriveFDIcon, QStringLiteral("全部保存"), ActSaveAll);
    ToolBar1->addSeparator();
    add(QStyle::SP_DialogCloseButton, QStringLiteral("关闭"), ActClose);
    add(QStyle::SP_DialogDiscardButton, QStringLiteral("全部关闭"), ActCloseAll);
    add(QStyle::SP_FileDialogDetailedView, QStringLiteral("打印"), ActPrint);
    ToolBar1->addSeparator();
    add(QStyle::SP_DriveNetIcon, QStringLiteral("选择数据库"), ActChooseDatabase);
    add(QStyle::SP_MediaPlay, QStringLiteral("执行SQL脚本"), ActRun);
    ToolBar1->addSeparator();
    add(QStyle::SP_FileDialogInfoView, QStringLiteral("只读状态"), ActReadOnly);
    add(QStyle::SP_FileDialogListView, QStringLiteral("输出字段名称"), ActFieldNames);
    ToolBar1->addSeparator();
    add(QStyle::SP_FileDialogContentsView, QStringLiteral("设置业务时间"), ActBusinessDate);
    add(QStyle::SP_ComputerIcon, QStringLiteral("开始屏幕保护"), ActScreenSaver);
    ToolBar1->addSeparator();
    add(QStyle::SP_DialogCancelButton, QStringLiteral("退出"), ActExit);
}

void TScriptManagerForm::buildFieldNamePanel()
{
    // All the panel's widgets are children of FieldNamePanel, so hiding the panel hides every one
    // of them.
    FieldNamePanel = new QWidget(this);
    PrefixEdit = new QLineEdit(FieldNamePanel);
    SuffixEdit = new QLineEdit(FieldNamePanel);
    // The separator box starts with a comma; the prefix and suffix boxes start empty.
    SeparatorEdit = new QLineEdit(QStringLiteral(","), FieldNamePanel);
    for (QLineEdit* box : {PrefixEdit, SuffixEdit, SeparatorEdit})
        box->setMaximumWidth(80);
    FieldNamesMemo = new QPlainTextEdit(FieldNamePanel);
    FieldNamesMemo->setMaximumHeight(90);
    FieldNamesMemo->setToolTip(QStringLiteral("双击生成当前结果的字段名称列表"));
    // A QPlainTextEdit receives its mouse input, double clicks included, on its viewport. The
    // filter is therefore installed there rather than on the memo itself.
    FieldNamesMemo->viewport()->installEventFilter(this);
    auto* boxes = new QVBoxLayout;
    // Each call adds a row of a caption label and its box below the previous row in the left-hand
    // column.
    const auto labelled = [&](const QString& caption, QLineEdit* box) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(caption, FieldNamePanel));
        row->addWidget(box);
        boxes->addLayout(row);
    };
    labelled(QStringLiteral("前缀："), PrefixEdit);
    labelled(QStringLiteral("后缀："), SuffixEdit);
    labelled(QStringLiteral("分隔符："), SeparatorEdit);
    auto* layout = new QHBoxLayout(FieldNamePanel);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addLayout(boxes);
    // The memo has stretch 1, so it takes the width the three 80-pixel boxes leave, at most 90
    // pixels high.
    layout->addWidget(FieldNamesMemo, 1);
    FieldNamePanel->hide();
}

void TScriptManagerForm::buildStatusBar()
{
    // A positive width is a minimum; 0 marks the panel that stretches. That panel must stay last,
    // because event() writes tips into Panels.last(). The six fixed panels need at least
    // 70+60+30+40+40+40 = 280 pixels.
    const int widths[] = {70, 60, 30, 40, 40, 40, 0};
    for (int width : widths) {
        auto* panel = new QLabel(StatusBar1);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        if (width > 0) {
            panel->setMinimumWidth(width);
            StatusBar1->addWidget(panel);
        } else {
            StatusBar1->addWidget(panel, 1);
        }
        Panels.append(panel);
    }
    StatusBar1->setSizeGripEnabled(false);
}

// Status tips from menu entries and buttons travel up to this window as StatusTip events.
bool TScriptManagerForm::event(QEvent* event)
{
    // The long hint of the menu entry or button under the pointer.
    if (event->type() == QEvent::StatusTip) {
        // Writing the tip into the hint panel, rather than calling showMessage, keeps the other
        // panels visible, since QStatusBar hides its normal widgets while a temporary message
        // shows. An empty tip clears the panel, and returning true ends the event here.
        Panels.last()->setText(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QDialog::event(event);
}

void ShowScriptManager()
{
    // The form is a local parented to whichever window is active; with none, it is a top-level
    // window. It and all its pages are destroyed as the function returns after runModal.
    TScriptManagerForm form(QApplication::activeWindow());
    ui::prompter().runModal(form);
}

} // namespace dorvex
