/*
 * Builds the report manager: a toolbar and menu whose actions run the handlers through
 * ui::showingErrors, a locate bar, and two read-only grids on the shared RPT_SET and RPT_FLD
 * sources. Left clicks on the report list's headings are caught by an event filter on the header's
 * viewport and become sort fields of the shared RPT_SET cursor. The constructor records that
 * cursor's sort fields before any click, and the destructor puts them back. Both grids are dressed
 * again after each model reset, since reopening a cursor makes new columns.
 */
#include "reports/forms/RPTMainForm.h"

#include "app/DataModules.h"
#include "dictionary/CatalogueNames.h"
#include "dictionary/forms/CatalogueManagerParts.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/FormDialogs.h"
#include "platform/ui/KeyboardReach.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/ShowingErrors.h"
#include "reports/ReportCatalogue.h"
#include "reports/forms/FormRPT_FLD.h"
#include "reports/forms/FormRPT_SET.h"
#include "reports/forms/OutputDlg.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace dorvex {

namespace {

const QString& ReportKey = catalogue::ReportKey;

} // namespace

TRPTMainForm::TRPTMainForm(ReportPrinter printReport, QWidget* parent)
    : QDialog(parent), MainMenu(new QMenuBar(this)), ToolBar1(new QToolBar(this)),
      LocateEdit(new QLineEdit(this)), Splitter1(new QSplitter(Qt::Horizontal, this)),
      DBGridRptSet(new ui::DbGrid(Splitter1)), DBGridRptFld(new ui::DbGrid(Splitter1)),
      StatusBar1(new QStatusBar(this)), printReport_(std::move(printReport))
{
    setWindowTitle(QStringLiteral("报表管理器"));
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint);
    // The dialog opens maximized, with only the system menu and maximize button in its frame.
    setWindowState(Qt::WindowMaximized);
    buildToolBar();
    buildMenu();
    ui::reachToolBarsByTab(*this);
    ui::openMenuBarOnF10(*this, *MainMenu);

    TDataModules& modules = DataModules();
    DBGridRptSet->setDataSource(&modules.Source_Rpt_Set);
    DBGridRptFld->setDataSource(&modules.Source_Rpt_Fld);
    for (ui::DbGrid* grid : {DBGridRptSet, DBGridRptFld})
        grid->setReadOnly(true);
    // Dressed once now and again on every reset connected below.
    dressSetGrid();
    dressItemGrid();
    // Reopening a catalogue cursor makes its fields and grid columns anew.
    connect(&DBGridRptSet->dataModel(), &QAbstractItemModel::modelReset, this,
            ui::showingErrors(this, &TRPTMainForm::dressSetGrid));
    connect(&DBGridRptFld->dataModel(), &QAbstractItemModel::modelReset, this,
            ui::showingErrors(this, &TRPTMainForm::dressItemGrid));
    connect(DBGridRptSet, &QAbstractItemView::doubleClicked, this,
            ui::showingErrors(this, &TRPTMainForm::EditReportSet));
    connect(DBGridRptFld, &QAbstractItemView::doubleClicked, this,
            ui::showingErrors(this, &TRPTMainForm::EditReportItems));
    connect(LocateEdit, &QLineEdit::returnPressed, this,
            ui::showingErrors(this, &TRPTMainForm::LocateEditEnter));
    // Recorded before any heading click can change it; the destructor compares against it.
    catalogueOrder_ = modules.RPT_SET.sortFields();
    QHeaderView* headings = DBGridRptSet->horizontalHeader();
    headings->setSectionsClickable(true);
    // Mouse events reach a QHeaderView's viewport, not the header itself, so the filter sits
    // there.
    headings->viewport()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(MainMenu);
    layout->addWidget(ToolBar1);
    layout->addWidget(makeLocateBar(this, QStringLiteral("转到指定的报表标识："), *LocateEdit));
    layout->addWidget(Splitter1, 1);
    layout->addWidget(StatusBar1);
    Splitter1->setStretchFactor(1, 1);
}

TRPTMainForm::~TRPTMainForm()
{
    db::TableCursor& reports = DataModules().RPT_SET;
    // Restored only when a heading click changed the order.
    if (reports.sortFields() != catalogueOrder_)
        reports.setSortFields(catalogueOrder_);
}

bool TRPTMainForm::eventFilter(QObject* watched, QEvent* event)
{
    QHeaderView* headings = DBGridRptSet->horizontalHeader();
    if (watched == headings->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // logicalIndexAt gives -1 past the last section, which the check below drops.
        const int column = headings->logicalIndexAt(mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton && column >= 0)
            ui::showingErrors(this, &TRPTMainForm::ReportListHeadingClick)(
                column, mouse->modifiers().testFlag(Qt::ShiftModifier));
    }
    // The event goes on, so the header keeps its own handling of the release.
    return QDialog::eventFilter(watched, event);
}

void TRPTMainForm::ReportListHeadingClick(int column, bool addToSort)
{
    // The new sort follows from the previous one in listSort_. Example: a sort on columns 1
    // ascending and 0 descending becomes the fields "<name of 1>;<name of 0> DESC".
    const QList<reports::SortColumn> sorts = reports::SortAfterHeadingClick(listSort_, column, addToSort);
    QStringList fields;
    for (const reports::SortColumn& sort : sorts)
        fields << DBGridRptSet->dataModel().fieldAt(sort.column)->name() +
                      (sort.descending ? QStringLiteral(" DESC") : QString());
    DataModules().RPT_SET.setSortFields(fields.join(QLatin1Char(';')));
    // Kept only after setSortFields returned, so a failing sort leaves the old state in place.
    listSort_ = sorts;
    QHeaderView* headings = DBGridRptSet->horizontalHeader();
    headings->setSortIndicatorShown(true);
    // The indicator marks only the clicked column: descending when it sorts descending, ascending
    // otherwise, also when the click dropped it from the sort.
    const bool descending = std::any_of(
        sorts.begin(), sorts.end(), [column](const auto& s) { return s.column == column && s.descending; });
    headings->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TRPTMainForm::buildToolBar()
{
    // With a null handler the button is added without a connection.
    const auto add = [this](QStyle::StandardPixmap picture, const QString& hint,
                            void (TRPTMainForm::*handler)()) {
        QAction* action = addToolButton(*ToolBar1, picture, hint);
        if (handler)
            connect(action, &QAction::triggered, this, ui::showingErrors(this, handler));
        return action;
    };
    btnPrint = add(QStyle::SP_FileDialogListView, QStringLiteral("打印"), &TRPTMainForm::btnPrintClick);
    ToolBar1->addSeparator();
    btnPrior = add(QStyle::SP_FileDialogInfoView, QStringLiteral("编辑报表集"), &TRPTMainForm::EditReportSet);
    ToolButton8 = add(QStyle::SP_ArrowDown, QStringLiteral("从数据集里提取数据项标识"),
                      &TRPTMainForm::FillColumnsClick);
    btnNext = add(QStyle::SP_FileDialogContentsView, QStringLiteral("编辑报表数据项"),
                  &TRPTMainForm::EditReportItems);
    ToolButton6 = add(QStyle::SP_FileDialogNewFolder, QString(), &TRPTMainForm::CopyReportClick);
    ToolBar1->addSeparator();
    btnAbout = add(QStyle::SP_MessageBoxInformation, QStringLiteral("关于"), nullptr);
    btnExit = add(QStyle::SP_DialogCloseButton, QStringLiteral("退出"), nullptr);
    // Closing goes straight to close, with no error wrapper.
    connect(btnExit, &QAction::triggered, this, &QDialog::close);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void TRPTMainForm::buildMenu()
{
    QMenu* file = MainMenu->addMenu(QStringLiteral("文件"));
    file->addAction(QStringLiteral("另存"));
    connect(file->addAction(QStringLiteral("打印")), &QAction::triggered, this,
            ui::showingErrors(this, &TRPTMainForm::btnPrintClick));
    file->addSeparator();
    connect(file->addAction(QStringLiteral("退出")), &QAction::triggered, this, &QDialog::close);
    QMenu* tools = MainMenu->addMenu(QStringLiteral("工具"));
    connect(tools->addAction(QStringLiteral("编辑报表集")), &QAction::triggered, this,
            ui::showingErrors(this, &TRPTMainForm::EditReportSet));
    connect(tools->addAction(QStringLiteral("编辑数据项")), &QAction::triggered, this,
            ui::showingErrors(this, &TRPTMainForm::EditReportItems));
    MainMenu->addMenu(QStringLiteral("关于"))->addAction(QStringLiteral("关于"));
}

void TRPTMainForm::dressSetGrid()
{
    // Of the report list only the key and name columns stay visible.
    showOnlyColumns(*DBGridRptSet, {ReportKey, QStringLiteral("报表名称")});
}

void TRPTMainForm::dressItemGrid()
{
    // The item number's heading is set on the RPT_FLD cursor before the visible columns are chosen
    // and the titles shown.
    setTitle(DataModules().RPT_FLD, catalogue::ItemNumber, QStringLiteral("序号"));
    showOnlyColumns(*DBGridRptFld,
                    {catalogue::ItemNumber, catalogue::ItemIdentifier, catalogue::ItemName,
                     QStringLiteral("对齐方式"), QStringLiteral("宽度"), QStringLiteral("小数位")});
    showNewTitles(*DBGridRptFld);
}

void TRPTMainForm::LocateEditEnter()
{
    // Moves RPT_SET by the key, with the locate bar's text as prefix.
    locateByPrefix(DataModules().RPT_SET, ReportKey, *LocateEdit);
}

void TRPTMainForm::btnPrintClick()
{
    // Prints the report of the list's current row.
    printReport_(DataModules().RPT_SET.fieldByName(ReportKey)->asString());
}

void TRPTMainForm::EditReportSet()
{
    runEditor<TFormRPT_SET>(this);
}

void TRPTMainForm::EditReportItems()
{
    runEditor<TFormRPT_FLD>(this);
}

void TRPTMainForm::FillColumnsClick()
{
    TDataModules& modules = DataModules();
    // The report's query is opened before the chooser runs; its chosen fields are appended only
    // when it is accepted.
    reports::OpenReportQuery(modules);
    TOutputDlg chooser(this);
    if (ui::prompter().runModal(chooser) == QDialog::Accepted)
        reports::AppendReportColumns(modules, chooser.chosenFields());
}

void TRPTMainForm::CopyReportClick()
{
    QString identifier;
    // Copies only when the input dialog is confirmed.
    if (InputString(QStringLiteral("复制报表"), QStringLiteral("请输入新的报表标识："), identifier))
        reports::CopyReport(DataModules(), identifier);
}

void ShowReportManager(ReportPrinter printReport)
{
    // The form lives on the stack: it is freed on return, and its destructor restores the list's
    // order.
    TRPTMainForm form(std::move(printReport), QApplication::activeWindow());
    ui::prompter().runModal(form);
}

} // namespace dorvex
