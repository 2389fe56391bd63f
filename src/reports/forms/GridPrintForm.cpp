/*
 * Shows a report's result in a table and turns it into a paged print job. `setReportLayout` must
 * run first: it builds the grid model over the shared `UserADOQuery`, applies column widths and
 * row height, and keeps `layout_` and `title_` for later. Preview, print and PDF export all go
 * through `printJob`, which reads columns in on-screen order and width along with the current row
 * height, so changes made in the grid reach the printout. Toolbar and menu actions share the same
 * slots, wrapped by `showingErrors`. `PrintReport` ties the steps together: find the report, run
 * its script, lay it out and show the form modally.
 */
#include "reports/forms/GridPrintForm.h"

#include "app/DataModules.h"
#include "app/MacroTable.h"
#include "app/SysParam.h"
#include "dictionary/Catalogue.h"
#include "platform/db/QueryCursor.h"
#include "platform/error/AppError.h"
#include "platform/ui/FormDialogs.h"
#include "platform/ui/PrintWindows.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/ShowingErrors.h"
#include "reports/forms/ReportGridModel.h"
#include "reports/forms/ReportHeader.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace dorvex {

TGridPrintForm::TGridPrintForm(TDataModules& modules, bool mayStoreLayout, QWidget* parent)
    : QDialog(parent), modules_(modules), mayStoreLayout_(mayStoreLayout), tools_(new QToolBar(this)),
      grid_(new QTableView(this)), status_(new QLabel(this))
{
    setWindowTitle(QStringLiteral("市场管理报表打印"));
    setWindowState(Qt::WindowMaximized);
    // The window opens maximized, with its maximize button removed.
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    buildTools();

    grid_->setHorizontalHeader(new reports::ReportHeader(grid_));
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid_->setWordWrap(true);
    // Cells are editable only for users who may store the layout; everyone else gets no edit
    // triggers.
    grid_->setEditTriggers(mayStoreLayout_ ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                                 QAbstractItemView::AnyKeyPressed
                                           : QAbstractItemView::NoEditTriggers);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* menus = new QMenuBar(this);
    QMenu* file = menus->addMenu(QStringLiteral("文件"));
    file->addAction(QStringLiteral("报表预览"), this,
                    ui::showingErrors(this, &TGridPrintForm::btnSearchClick));
    file->addAction(QStringLiteral("报表打印"), this,
                    ui::showingErrors(this, &TGridPrintForm::btnPrintClick));
    file->addAction(QStringLiteral("导出PDF"), this, ui::showingErrors(this, &TGridPrintForm::btnPdfClick));
    file->addAction(QStringLiteral("退出"), this, &QDialog::close);
    QMenu* toolsMenu = menus->addMenu(QStringLiteral("工具"));
    toolsMenu->addAction(QStringLiteral("调整行高"), this,
                         ui::showingErrors(this, &TGridPrintForm::btnPriorClick));
    toolsMenu
        ->addAction(QStringLiteral("保存设置"), this, ui::showingErrors(this, &TGridPrintForm::btnNextClick))
        ->setEnabled(mayStoreLayout_);
    // Reapplies the stored `layout_` and title, which rebuilds the model and discards widths,
    // order and row height changed on screen.
    toolsMenu->addAction(QStringLiteral("默认设置"), this, [this] { setReportLayout(layout_, title_); });
    menus->addAction(QStringLiteral("关于"), this, ui::showingErrors(this, &TGridPrintForm::btnAboutClick));
    layout->setMenuBar(menus);
    layout->addWidget(tools_);
    layout->addWidget(grid_, 1);
    layout->addWidget(status_);
}

TGridPrintForm::~TGridPrintForm() = default;

void TGridPrintForm::buildTools()
{
    btnSearch = tools_->addAction(QStringLiteral("预览"), this,
                                  ui::showingErrors(this, &TGridPrintForm::btnSearchClick));
    btnPrint = tools_->addAction(QStringLiteral("打印"), this,
                                 ui::showingErrors(this, &TGridPrintForm::btnPrintClick));
    btnPdf = tools_->addAction(QStringLiteral("导出PDF"), this,
                               ui::showingErrors(this, &TGridPrintForm::btnPdfClick));
    btnPrior = tools_->addAction(QStringLiteral("精确调整行高"), this,
                                 ui::showingErrors(this, &TGridPrintForm::btnPriorClick));
    btnNext = tools_->addAction(QStringLiteral("将目前的样式保存"), this,
                                ui::showingErrors(this, &TGridPrintForm::btnNextClick));
    btnAbout = tools_->addAction(QStringLiteral("关于"), this,
                                 ui::showingErrors(this, &TGridPrintForm::btnAboutClick));
    btnExit = tools_->addAction(QStringLiteral("退出"), this, &QDialog::close);
    for (QAction* action : {btnSearch, btnPrint, btnPdf, btnPrior, btnNext, btnAbout, btnExit})
        action->setToolTip(action->text());
    btnNext->setEnabled(mayStoreLayout_);
}

void TGridPrintForm::setReportLayout(const reports::ReportLayout& layout, const QString& reportTitle)
{
    layout_ = layout;
    title_ = reportTitle;
    // The new model is set on the grid before the old one is deleted, so the view never holds a
    // deleted model.
    auto* model = new reports::ReportGridModel(modules_.UserADOQuery, layout.columns, this);
    model->setEditable(mayStoreLayout_);
    grid_->setModel(model);
    delete model_;
    model_ = model;
    QHeaderView* header = grid_->horizontalHeader();
    for (int column = 0; column < layout.columns.size(); ++column)
        header->resizeSection(column, layout.columns[column].width);
    // A row height of zero or less in the setup keeps the view's current default.
    setRowHeight(layout.setup.rowHeight > 0 ? layout.setup.rowHeight : grid_->verticalHeader()->defaultSectionSize());
    header->updateGeometry();
    // Dragging a column wider or narrower refreshes the paper-width notice.
    connect(header, &QHeaderView::sectionResized, this,
            ui::showingErrors(this, &TGridPrintForm::updateWidthNotice));
    updateWidthNotice();
}

int TGridPrintForm::rowHeight() const
{
    return grid_->verticalHeader()->defaultSectionSize();
}

void TGridPrintForm::setRowHeight(int height)
{
    // Lowering the minimum to 1 lets small heights take effect instead of being raised to the
    // header's minimum.
    grid_->verticalHeader()->setMinimumSectionSize(1);
    grid_->verticalHeader()->setDefaultSectionSize(height);
}

QList<reports::ReportColumn> TGridPrintForm::columnsOnScreen() const
{
    QList<reports::ReportColumn> columns;
    if (!model_)
        return columns;
    const QHeaderView* header = grid_->horizontalHeader();
    // Walks the visual order; `logicalIndex` finds the model column behind each position, and the
    // width comes from the header as currently sized.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        reports::ReportColumn column = model_->columns().at(logical);
        column.width = header->sectionSize(logical);
        columns.append(column);
    }
    return columns;
}

void TGridPrintForm::updateWidthNotice()
{
    int total = 0;
    for (const reports::ReportColumn& column : columnsOnScreen())
        total += column.width + 1;
    const QString rows = QStringLiteral("共 %1 行").arg(model_ ? model_->rowCount() : 0);
    // The notice appears only when the paper width is known (positive) and exceeded.
    status_->setText(total > layout_.paperWidth && layout_.paperWidth > 0
                         ? rows + QStringLiteral("；各列宽度合计 %1，超过纸张宽度 %2，打印时按比例缩小")
                                      .arg(total)
                                      .arg(layout_.paperWidth)
                         : rows);
}

print::PrintJob TGridPrintForm::printJob() const
{
    print::GridPageSetup setup = layout_.setup;
    // The on-screen row height replaces the one stored in the layout's setup.
    setup.rowHeight = rowHeight();
    return reports::reportPrintJob(title_, modules_.UserADOQuery, columnsOnScreen(), setup);
}

void TGridPrintForm::btnSearchClick()
{
    ui::previewPrintJob(printJob());
}

void TGridPrintForm::btnPrintClick()
{
    ui::printWithNotice(printJob());
}

void TGridPrintForm::btnPdfClick()
{
    // The job is built first so that its proposed PDF name fills the save dialog.
    const print::PrintJob job = printJob();
    const std::optional<QString> fileName = ui::prompter().saveFileName(
        {QStringLiteral("导出PDF"), QStringLiteral("PDF文件 (*.pdf)|*.pdf"), QStringLiteral("pdf"), print::pdfFolder(),
         job.proposedPdfName()});
    // A cancelled save dialog writes nothing.
    if (!fileName)
        return;
    job.writePdf(*fileName);
    ui::prompter().information(
        QStringLiteral("“%1”已保存为PDF文件：%2").arg(job.title(), QDir::toNativeSeparators(*fileName)));
}

void TGridPrintForm::btnAboutClick()
{
    ui::prompter().information(QStringLiteral("报表“%1”：共 %2 行，%3 列，纸张宽度 %4")
                                   .arg(title_)
                                   .arg(model_ ? model_->rowCount() : 0)
                                   .arg(model_ ? model_->columnCount() : 0)
                                   .arg(layout_.paperWidth));
}

void TGridPrintForm::btnPriorClick()
{
    QString text = QString::number(rowHeight());
    // A cancelled input leaves the height unchanged.
    if (!InputString(QStringLiteral("属性设置"), QStringLiteral("请输入行的高度："), text))
        return;
    bool whole = false;
    const int height = text.trimmed().toInt(&whole);
    // Text is trimmed first, so "12 " is accepted, while "12.5", "0" and "-3" throw.
    if (!whole || height <= 0)
        throw AppError(QStringLiteral("请输入一个大于零的整数！"));
    setRowHeight(height);
}

void TGridPrintForm::btnNextClick()
{
    // Checked again because the method is public and can be called without going through the
    // disabled action.
    if (!mayStoreLayout_)
        return;
    reports::storeReportLayout(modules_, rowHeight(), columnsOnScreen());
}

void PrintReport(TDataModules& modules, const QString& identifier)
{
    // The report definition is then read from the current catalogue row that `FindReport`
    // selected.
    FindReport(identifier);
    const reports::ReportDefinition definition = reports::currentReportDefinition(modules);
    const CurrentUserType& user = SysParam.CurrentUser;
    TGridPrintForm form(modules, reports::mayStoreReportLayout(user.UserName, user.UserLevel),
                        QApplication::activeWindow());
    // The script runs before the layout is built, because the layout is made from the result left
    // in `UserADOQuery`.
    reports::runReportScript(modules, definition.script);
    const reports::ReportLayout layout = reports::buildReportLayout(
        definition, modules.UserADOQuery, reports::paperWidth(modules.SysADOConnection, definition.paperType),
        reports::footerLetterWidth());
    // A title is macro-expanded; an empty title falls back to the report identifier.
    form.setReportLayout(layout, definition.title.isEmpty() ? definition.id : ExpandMacros(definition.title));
    // The form lives on the stack, so it must stay modal until it is closed.
    ui::prompter().runModal(form);
}

} // namespace dorvex
