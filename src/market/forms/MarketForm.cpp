/*
 * Runs the market window. Its area list is filled from a query at construction, and opening an
 * area loads its stalls into the map through the shared UserADOQuery. A stall click then does
 * nothing, opens the owner form or calls the bill-window callback, according to ManageMode. Each
 * path that may change those rows (owner form, chart) reopens the area afterwards, even when it
 * throws, keeping the map's place. Handlers are wrapped by showingErrors so an AppError they throw
 * is shown rather than escaping the slot.
 */
#include "market/forms/MarketForm.h"

#include "app/DataModules.h"
#include "dictionary/Catalogue.h"
#include "market/IndustryChart.h"
#include "market/MarketNames.h"
#include "market/StallMapArea.h"
#include "market/forms/ColorLegendForm.h"
#include "market/forms/OwnerForm.h"
#include "market/forms/StallCellPainter.h"
#include "market/forms/StallMapView.h"
#include "platform/error/AppError.h"
#include "platform/ui/ErrorDisplay.h"
#include "platform/ui/FormDialogs.h"
#include "platform/ui/KeyboardReach.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/ShowingErrors.h"
#include "reports/DateRec.h"
#include "reports/forms/ChartForm.h"

#include <QActionGroup>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>

namespace dorvex {

namespace {

// A function-local static exists on first use whatever the order of static initialisation; an
// empty std::function here means no bill window is set.
StallBillWindow& billWindow()
{
    static StallBillWindow window;
    return window;
}

} // namespace

void SetStallBillWindow(StallBillWindow window)
{
    // Replaces any earlier callback; passing an empty function switches bill clicks off again.
    billWindow() = std::move(window);
}

TMarketForm::TMarketForm(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      MainMenu(new QMenuBar(this)), Splitter(new QSplitter(Qt::Horizontal, this)),
      AreaList(new QListWidget(Splitter)), StallMap(new TStallMapView(Splitter)),
      StatusBar(new QStatusBar(this))
{
    setObjectName(QStringLiteral("MarketForm"));
    setWindowTitle(QStringLiteral("市场管理"));

    MenuColor = MainMenu->addAction(QStringLiteral("颜色(&C)"));
    MenuChart = MainMenu->addAction(QStringLiteral("图形分析(&G)"));
    MenuLocate = MainMenu->addAction(QStringLiteral("定位(&L)"));
    QMenu* colouring = MainMenu->addMenu(QStringLiteral("着色方式(&S)"));
    MenuByIndustry = colouring->addAction(QStringLiteral("按行业着色"));
    MenuByExpiry = colouring->addAction(QStringLiteral("到期着色"));
    auto* colourings = new QActionGroup(this);
    // In one exclusive group, checking one colouring unchecks the other, so only the by-expiry
    // toggle needs a slot: its toggled(false) also covers a switch to industry.
    for (QAction* choice : {MenuByIndustry, MenuByExpiry}) {
        choice->setCheckable(true);
        colourings->addAction(choice);
    }
    MenuByIndustry->setChecked(true);
    MenuHelp = MainMenu->addAction(QStringLiteral("帮助(&H)"));
    MenuExit = MainMenu->addAction(QStringLiteral("退出(&X)"));

    AreaList->setObjectName(QStringLiteral("AreaList"));
    AreaList->setSelectionMode(QAbstractItemView::SingleSelection);
    AreaList->setMinimumWidth(120);
    AreaList->installEventFilter(this);
    Splitter->setChildrenCollapsible(false);
    Splitter->setStretchFactor(0, 0);
    Splitter->setStretchFactor(1, 1);
    Splitter->setSizes({160, 800});

    StatusBar->setSizeGripEnabled(false);
    // Four sunken panels; only the last has stretch 1 and takes the bar's remaining width.
    for (int panel = 0; panel < 4; ++panel) {
        Panels[panel] = new QLabel(this);
        Panels[panel]->setFrameShape(QFrame::Panel);
        Panels[panel]->setFrameShadow(QFrame::Sunken);
        Panels[panel]->setMinimumWidth(160);
        StatusBar->addWidget(Panels[panel], panel == 3 ? 1 : 0);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MainMenu);
    layout->addWidget(Splitter, 1);
    layout->addWidget(StatusBar);
    resize(1024, 720);
    // The 1024×720 size is the geometry the window returns to when un-maximised.
    setWindowState(Qt::WindowMaximized);

    ui::openMenuBarOnF10(*this, *MainMenu);
    connect(MenuColor, &QAction::triggered, this, ui::showingErrors(this, &TMarketForm::MenuColorClick));
    connect(MenuChart, &QAction::triggered, this, ui::showingErrors(this, &TMarketForm::MenuChartClick));
    connect(MenuLocate, &QAction::triggered, this, ui::showingErrors(this, &TMarketForm::MenuLocateClick));
    connect(MenuByExpiry, &QAction::toggled, this,
            ui::showingErrors(this, &TMarketForm::setColouredByExpiry));
    connect(MenuExit, &QAction::triggered, this, &QDialog::reject);
    // A single click opens an area as a double click does; the click of a double click has
    // opened it already.
    connect(AreaList, &QListWidget::itemClicked, this, ui::showingErrors(this, &TMarketForm::AreaListDblClick));
    connect(AreaList, &QListWidget::itemDoubleClicked, this,
            ui::showingErrors([this](QListWidgetItem* item) {
                if (item->text() != currentArea_)
                    AreaListDblClick();
                StallMap->setFocus();
            }));
    connect(StallMap, &TStallMapView::stallActivated, this, ui::showingErrors(this, &TMarketForm::StallClick));

    // Without the area list the window still opens, empty, after saying why.
    try {
        fillAreas();
    } catch (const std::exception& error) {
        ui::showError(error);
    }
}

void TMarketForm::fillAreas()
{
    FindDataSet(market::AreaTable);
    TDataModules& modules = DataModules();
    db::QueryCursor& query = modules.UserADOQuery;
    // The shared query may still hold another statement or connection, so it is closed and rebound
    // before the area SQL is set.
    query.close();
    query.setConnection(&modules.UserADOConnection);
    query.setSql(market::areaListSql());
    query.open();
    // The column index is looked up once, outside the row loop.
    const int name = query.fieldByName(QStringLiteral("GQMC"))->index();
    const QIcon icon(QStringLiteral(":/icons/folder.png"));
    for (int row = 0; row < query.recordCount(); ++row)
        AreaList->addItem(new QListWidgetItem(icon, query.valueAt(row, name).toString()));
}

void TMarketForm::AreaListDblClick()
{
    // The current area is the one the list highlights, whether the mouse or the keys put it there.
    const QListWidgetItem* chosen = AreaList->currentItem();
    // An empty list, or one with no current item, raises the no-area message instead of opening
    // nothing.
    if (!chosen)
        throw AppError(market::NoAreaChosenMessage);
    openArea(chosen->text(), false);
    StallMap->setFocus();
}

void TMarketForm::RefreshArea()
{
    // Before any area has been opened there is nothing to reload, so this does nothing.
    if (!currentArea_.isEmpty())
        openArea(currentArea_, true);
}

void TMarketForm::openArea(const QString& area, bool keepPlace)
{
    // Set before the load, so after a failed load this area is still current and RefreshArea tries
    // it again.
    currentArea_ = area;
    TDataModules& modules = DataModules();
    std::vector<market::MapStall> stalls;
    try {
        stalls = market::openStallArea(modules.UserADOQuery, modules.UserADOConnection, area,
                                       QDate::currentDate());
    } catch (...) {
        // No stall can be clicked on rows that are not there.
        StallMap->clearStalls();
        throw;
    }
    // Counts every row read, including any that end up not laid out.
    Panels[0]->setText(market::stallCountText(int(stalls.size())));
    const market::StallCounts counts = market::countStalls(stalls);
    QPixmap picture;
    int laidOut = int(stalls.size());
    QString unreadable;
    // The picture file is read only when some stall is marked. If it cannot be loaded, laidOut
    // shrinks to what stallsLaidOutWithoutPicture returns and the error is held until the map is
    // filled.
    if (std::any_of(stalls.begin(), stalls.end(),
                    [](const market::MapStall& stall) { return stall.marked; })) {
        const QString file = market::expiryPictureFile();
        picture = market::expiryPicture(file);
        if (picture.isNull()) {
            laidOut = market::stallsLaidOutWithoutPicture(stalls);
            unreadable = market::unreadablePictureMessage(file);
        }
    }
    // keepPlace is false when opened from the list and true on a refresh.
    StallMap->setStalls(std::move(stalls), laidOut, picture, keepPlace);
    // The stalls after the one whose picture failed are not laid out, nor counted.
    if (!unreadable.isEmpty())
        throw AppError(unreadable);
    // When the picture failed, the throw above comes first, so these two panels keep their
    // previous text.
    Panels[1]->setText(market::freeCountText(counts.free));
    // With no stalls the rate panel is cleared instead of computing a rate.
    Panels[2]->setText(counts.stalls > 0 ? market::lettingRateText(market::lettingRate(counts)) : QString());
}

void TMarketForm::StallClick(int stall)
{
    const auto& stalls = StallMap->stalls();
    // Indexes outside the map, such as -1 or one past the end, are ignored without a message.
    if (stall < 0 || stall >= int(stalls.size()))
        return;
    OpenStall(stalls[std::size_t(stall)].number);
}

// The number is taken by value: refreshing the area replaces the stalls a caller's reference
// may point into.
void TMarketForm::OpenStall(QString number)
{
    const auto& stalls = StallMap->stalls();
    // A negative result means no stall of the open area has exactly this number.
    const int stall = market::findStall(stalls, number);
    if (stall < 0)
        throw AppError(market::StallNotInAreaMessage);
    const bool free = stalls[std::size_t(stall)].free;
    StallMap->setCurrentStall(stall);
    TDataModules& modules = DataModules();
    // Record numbers count from 1, so map stall k becomes row k+1; the owner form edits whatever
    // row this leaves current.
    modules.UserADOQuery.setRecNo(stall + 1);

    const ManageModeType mode = ManageMode;
    // In mode None a click only selects; in the bill modes a free stall is only selected too.
    if (mode == ManageModeType::None || (mode != ManageModeType::Stalls && free))
        return;
    // A row removed since loading makes the area reload before the error, so the map stops showing
    // it.
    if (!market::stallRowExists(modules.UserADOConnection, currentArea_, number)) {
        RefreshArea();
        throw AppError(market::stallGoneMessage(number));
    }
    if (mode != ManageModeType::Stalls) {
        // With no callback set, a bill-mode click on an occupied stall only selects it.
        if (const StallBillWindow& window = billWindow())
            window(mode, currentArea_, number);
        return;
    }
    // The owner form's changes show at once: colours, hints and counts.
    try {
        ShowOwnerForm();
    } catch (...) {
        RefreshArea();
        throw;
    }
    RefreshArea();
}

void TMarketForm::MenuColorClick()
{
    // The legend follows whichever colouring the map currently uses.
    if (StallMap->colouredByExpiry())
        ShowExpiryLegend();
    else
        ShowIndustryLegend();
}

void TMarketForm::MenuChartClick()
{
    // DateRec is the shared request that ShowChart reads, so it is set to this area's industry
    // request before the chart opens.
    DateRec = market::areaIndustryChartRequest(currentArea_);
    // The chart window runs its statement on the query that holds the area's rows.
    try {
        ShowChart();
    } catch (...) {
        RefreshArea();
        throw;
    }
    RefreshArea();
}

void TMarketForm::MenuLocateClick()
{
    // Without an open area there is no map to search, so the prompt is not shown.
    if (currentArea_.isEmpty())
        return;
    QString number;
    // Cancelling the prompt does nothing; a number not in the area raises StallNotInAreaMessage
    // from OpenStall.
    if (InputString(QStringLiteral("定位摊位"), QStringLiteral("请输入你要进入的摊位号："), number))
        OpenStall(number);
}

void TMarketForm::setColouredByExpiry(bool byExpiry)
{
    StallMap->setColouredByExpiry(byExpiry);
    // From the menu the check already matches. A direct call checks the matching action; the
    // group's toggle then calls this again with the same value, which finds the check matching and
    // stops.
    if (MenuByExpiry->isChecked() != byExpiry)
        (byExpiry ? MenuByExpiry : MenuByIndustry)->setChecked(true);
}

bool TMarketForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == AreaList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter on the list opens the highlighted area as a double click does, and is consumed so
        // the dialog does not also handle it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // showingErrors returns a callable, invoked here at once so errors are shown as for
            // the other handlers.
            ui::showingErrors(this, &TMarketForm::AreaListDblClick)();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ShowMarketForm()
{
    // The form lives on the stack and is destroyed when runModal returns.
    TMarketForm form(QApplication::activeWindow());
    ui::prompter().runModal(form);
}

} // namespace dorvex
