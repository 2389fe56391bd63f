/*
 * Builds the statistics window around a QueryGrid over the data module's shared table cursor, and
 * ties the grid to a grouping box, a count footer, a column chooser, a view menu and a detail
 * context menu. The constructor lays out only the menu bar, the box and the footer. PrepareGrid
 * must then run once the cursor is open: it creates grid_ and inserts it between the box and the
 * footer, and until then the menu handlers that test grid_ for null do nothing. Grouping travels
 * both ways: box drops reach the grid, and the grid's groupingChanged redraws the box. Exports
 * take the grid's shown rows, in display order and visible columns, and pass them to exportToFile
 * under a progress dialog.
 */
#include "reports/forms/GridQueryForm.h"

#include "app/DataModules.h"
#include "app/Folders.h"
#include "dictionary/Catalogue.h"
#include "platform/db/DataSource.h"
#include "platform/db/TableCursor.h"
#include "platform/error/AppError.h"
#include "platform/text/GbCodec.h"
#include "platform/ui/KeyboardReach.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/ShowingErrors.h"
#include "reports/Biff4Export.h"
#include "reports/CountPicture.h"
#include "reports/ExportFile.h"
#include "reports/forms/ColumnChooser.h"
#include "reports/forms/ColumnDragHeader.h"
#include "reports/forms/GroupByBox.h"
#include "reports/forms/QueryGrid.h"
#include "reports/forms/QueryGridModel.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QProgressDialog>
#include <QSaveFile>
#include <QVBoxLayout>

namespace dorvex {

namespace {

// Two entries with Excel 4.0 first, in the same order as the formats SaveToExcelClick offers, so a
// name whose extension matches neither gets the Excel 4.0 format.
const QString ExcelFilter =
    QStringLiteral("Microsoft Excel 4.0 Worksheet (*.xls)|*.xls|Excel 工作簿 (*.xlsx)|*.xlsx");
// Used only for the second prompt, when the rows outgrow the Excel 4.0 limit, so the workbook type
// is the only choice there.
const QString WorkbookFilter = QStringLiteral("Excel 工作簿 (*.xlsx)|*.xlsx");

// The checked state is set here, before buildMenus connects any toggled handler, so the initial
// states run no handler.
QAction* checkable(QMenu* menu, const QString& text, bool checked)
{
    QAction* action = menu->addAction(text);
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}

} // namespace

// exportFolder_ starts at the program folder and is the starting folder for every full export; the
// grid is not created here but in PrepareGrid.
TGridQueryForm::TGridQueryForm(QWidget* parent)
    : QDialog(parent), pmDetail(new QMenu(this)), QuerySource(new db::DataSource(this)), menuBar_(new QMenuBar(this)),
      groupBox_(new GroupByBox(this)), summary_(new QLabel(this)), chooser_(new ColumnChooser(this)),
      exportFolder_(programFolder())
{
    setWindowTitle(QStringLiteral("统计分析"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    setFont(font);
    setWindowState(Qt::WindowMaximized);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // setMenuBar keeps the bar outside the item list, so the group box is item 0 and the footer
    // item 1 until PrepareGrid inserts the grid at 1.
    layout->setMenuBar(menuBar_);
    layout->addWidget(groupBox_);
    summary_->setContentsMargins(6, 3, 6, 3);
    summary_->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(summary_);
    buildMenus();
    ui::openMenuBarOnF10(*this, *menuBar_);

    // Box edits reach the grid only once it exists; the box itself is redrawn later, when the grid
    // sends groupingChanged back to showGrouping.
    connect(groupBox_, &GroupByBox::groupingChanged, this, [this](const QList<int>& columns) {
        if (grid_ != nullptr)
            grid_->setGrouping(columns);
    });
    // A heading dropped on the chooser hides that column in the grid, then the chooser's list is
    // rebuilt from the grid's hidden columns.
    connect(chooser_, &ColumnChooser::columnDroppedIn, this, [this](int column) {
        grid_->hideColumn(column);
        showHiddenColumns();
    });
    // Closing the chooser through its own window unticks the menu entry; that toggle then calls
    // hide on a chooser that is already hidden.
    connect(chooser_, &QDialog::finished, this, [this] { ColumnChooserItem->setChecked(false); });
}

TGridQueryForm::~TGridQueryForm() = default;

void TGridQueryForm::buildMenus()
{
    QMenu* view = menuBar_->addMenu(QStringLiteral("显示"));
    GroupPanelItem = checkable(view, QStringLiteral("分组面板"), true);
    SummaryPanelItem = checkable(view, QStringLiteral("统计面板"), true);
    ColumnChooserItem = checkable(view, QStringLiteral("列选择器"), false);
    AutoWidthItem = checkable(view, QStringLiteral("自动宽度"), true);
    AutoPreviewItem = checkable(view, QStringLiteral("自动显示"), false);
    AutoPreviewItem->setEnabled(false);
    view->addSeparator();
    // The three look entries share an exclusive group, so only one shows ticked; Standard starts
    // ticked, and a choice calls setLook only once a grid exists.
    auto* looks = new QActionGroup(this);
    const QList<std::pair<QString, QueryGrid::Look>> lookChoices = {
        {QStringLiteral("标准风格"), QueryGrid::Look::Standard},
        {QStringLiteral("平坦风格"), QueryGrid::Look::Flat},
        {QStringLiteral("极端平坦"), QueryGrid::Look::UltraFlat}};
    for (const auto& [caption, look] : lookChoices) {
        QAction* choice = checkable(view, caption, look == QueryGrid::Look::Standard);
        looks->addAction(choice);
        connect(choice, &QAction::triggered, this, [this, look] {
            if (grid_ != nullptr)
                grid_->setLook(look);
        });
    }
    menuBar_->addAction(QStringLiteral("退出"), this, &QDialog::close);

    // Both panel entries start ticked, so their widgets start visible; toggling shows or hides the
    // widget directly.
    connect(GroupPanelItem, &QAction::toggled, groupBox_, &QWidget::setVisible);
    connect(SummaryPanelItem, &QAction::toggled, summary_, &QWidget::setVisible);
    // The chooser's list is refreshed before each showing, because columns may have been hidden or
    // shown since it last opened.
    connect(ColumnChooserItem, &QAction::toggled, this, [this](bool on) {
        if (on) {
            showHiddenColumns();
            chooser_->show();
        } else {
            chooser_->hide();
        }
    });
    connect(AutoWidthItem, &QAction::toggled, this, [this](bool on) {
        if (grid_ != nullptr)
            grid_->setFitToWidth(on);
    });

    pmDetail->addAction(QStringLiteral("全部展开"), this,
                        ui::showingErrors(this, &TGridQueryForm::ExpandAllClick));
    pmDetail->addAction(QStringLiteral("全部收缩"), this,
                        ui::showingErrors(this, &TGridQueryForm::CollapseAllClick));
    pmDetail->addSeparator();
    for (const QString& caption : {QStringLiteral("数据只读开关"), QStringLiteral("插入数据记录"),
                                   QStringLiteral("保存数据记录"), QStringLiteral("删除数据记录")})
        pmDetail->addAction(caption)->setEnabled(false);
    pmDetail->addSeparator();
    pmDetail->addAction(QStringLiteral("复制选定数据到剪切板"), this,
                        ui::showingErrors(this, &TGridQueryForm::CopyToClipboardClick));
    pmDetail->addSeparator();
    pmDetail->addAction(QStringLiteral("保存选定数据到文本"), this,
                        ui::showingErrors(this, &TGridQueryForm::SaveSelectedToTextClick));
    pmDetail->addAction(QStringLiteral("保存查询数据到XML"), this,
                        ui::showingErrors(this, &TGridQueryForm::SaveToXmlClick));
    pmDetail->addAction(QStringLiteral("保存查询数据到HTML"), this,
                        ui::showingErrors(this, &TGridQueryForm::SaveToHtmlClick));
    pmDetail->addAction(QStringLiteral("保存查询数据到EXCEL"), this,
                        ui::showingErrors(this, &TGridQueryForm::SaveToExcelClick));
}

// Run after the shared cursor is opened and filtered, as ShowGridQuery does, because the rows and
// each column's starting hidden state are read from it here.
void TGridQueryForm::PrepareGrid()
{
    db::TableCursor& cursor = DataModules().UserADOTable;
    QuerySource->setDataSet(&cursor);
    rows_ = std::make_unique<reports::DataSetRows>(cursor, reports::DataSetRows::Fields::All);
    grid_ = new QueryGrid(*rows_, this);
    // Columns the rows report as not visible start hidden, which makes them the ones the chooser
    // lists.
    for (int column = 0; column < cursor.fieldCount(); ++column)
        grid_->setColumnHidden(column, !rows_->isVisible(column));
    // Index 1 places the grid between the group box and the footer; stretch 1 gives it the spare
    // height.
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, grid_, 1);

    // The grid reports grouping changes from any source, box drops included, so the box is redrawn
    // from here.
    connect(grid_, &QueryGrid::groupingChanged, this, ui::showingErrors(this, &TGridQueryForm::showGrouping));
    connect(grid_, &QueryGrid::detailMenuRequested, this, [this](const QPoint& at) { pmDetail->popup(at); });
    // The count is taken once, over all rows of the filtered cursor, and is not updated
    // afterwards.
    summary_->setText(reports::countPicture(reports::TotalCountPicture, rows_->rowCount()));
    // Widths are fitted to contents first; then the auto width entry, ticked at start, decides
    // whether the sections stretch to the view.
    grid_->fitColumns();
    grid_->setFitToWidth(AutoWidthItem->isChecked());
    // Draws the box for the starting grouping; an empty grouping shows only the hint.
    showGrouping();
}

void TGridQueryForm::showGrouping()
{
    QStringList headings;
    // Headings are collected in grouping order, so the i-th heading belongs to the i-th grouped
    // column.
    for (const int column : grid_->grouping())
        headings.append(grid_->heading(column));
    groupBox_->setGrouping(grid_->grouping(), headings);
}

void TGridQueryForm::showHiddenColumns()
{
    QStringList headings;
    // Hidden columns in logical order, each paired by position with its heading.
    const QList<int> hidden = grid_->hiddenColumns();
    for (const int column : hidden)
        headings.append(grid_->heading(column));
    chooser_->setHiddenColumns(hidden, headings);
}

void TGridQueryForm::ExpandAllClick()
{
    grid_->expandAll();
}

void TGridQueryForm::CollapseAllClick()
{
    grid_->collapseAll();
}

void TGridQueryForm::CopyToClipboardClick()
{
    // Visible columns of the selected rows, as tab-separated text under a heading line; a group
    // row contributes only its caption.
    QApplication::clipboard()->setText(grid_->selectedRowsText());
}

void TGridQueryForm::SaveSelectedToTextClick()
{
    // Proposes the last file name used in this form, inside the program folder; cancelling the
    // prompt writes nothing.
    const std::optional<QString> file = ui::prompter().saveFileName(
        {QStringLiteral("保存选择的记录到Execl文件"), QStringLiteral("Text file (*.txt)|*.txt|Any file (*.*)|*.*"),
         QStringLiteral("txt"), programFolder(), QFileInfo(lastTextFile_).fileName()});
    if (!file)
        return;
    // The name is remembered before writing, so it is proposed again even after a failed write.
    lastTextFile_ = *file;
    // QSaveFile replaces the target only on commit, so a failed open, a short write or a failed
    // commit leaves any existing file as it was.
    QSaveFile out(*file);
    // Any of those failures becomes an AppError naming the file and quoting QSaveFile's error
    // string.
    const QByteArray bytes = text::encodeGb(grid_->selectedRowsText());
    // Unbuffered, so that a write a full disk cuts short shows (see ExportFile).
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || out.write(bytes) != bytes.size() ||
        !out.commit())
        throw AppError(QStringLiteral("无法写入文件 %1：%2").arg(*file, out.errorString()));
}

void TGridQueryForm::SaveToXmlClick()
{
    // The proposed name's suffix, xml here, also becomes the prompt's default extension.
    exportAll(QStringLiteral("保存查询数据到XML"), QStringLiteral("XML File (*.xml)|*.xml"), {reports::ExportFormat::Xml},
              QStringLiteral("ExpGrid.xml"));
}

void TGridQueryForm::SaveToHtmlClick()
{
    exportAll(QStringLiteral("保存查询数据到HTML"), QStringLiteral("HTML File (*.htm; *.html)|*.htm"),
              {reports::ExportFormat::Html}, QStringLiteral("ExpGrid.htm"));
}

void TGridQueryForm::SaveToExcelClick()
{
    // Because the formats are listed in ExcelFilter's order, a name ending in neither xls nor xlsx
    // gets Excel 4.0.
    exportAll(QStringLiteral("保存查询数据到EXCEL"), ExcelFilter, {reports::ExportFormat::Excel4, reports::ExportFormat::Xlsx},
              QStringLiteral("ExpGrid.xls"));
}

void TGridQueryForm::exportAll(const QString& title, const QString& filter,
                               const QList<reports::ExportFormat>& offered, const QString& name)
{
    std::optional<QString> file =
        ui::prompter().saveFileName({title, filter, QFileInfo(name).suffix(), exportFolder_, name});
    if (!file)
        return;
    // Rows are taken once, after the first prompt, so they follow the grid's grouping, sort and
    // visible columns at that moment; the second prompt reuses them.
    const std::unique_ptr<reports::ExportRows> rows = grid_->shownRows();
    reports::ExportFormat format = reports::offeredExportFormat(offered, *file);
    // The +1 counts the heading row: with a limit L, L-1 data rows still fit, while L data rows
    // bring up the question.
    if (format == reports::ExportFormat::Excel4 && rows->rowCount() + 1 > reports::Biff4RowLimit) {
        const QString question =
            QStringLiteral("Excel 4.0 工作表最多只能存 %1 行（含标题行），这次有 %2 行数据。\n改存为 Excel 工作簿（.xlsx）吗？")
                .arg(reports::Biff4RowLimit)
                .arg(rows->rowCount());
        if (!ui::prompter().confirmOkCancel(question))
            return;
        // The second prompt keeps the chosen base name but allows only the workbook type;
        // cancelling either prompt ends the export with nothing written.
        file = ui::prompter().saveFileName({title, WorkbookFilter, QStringLiteral("xlsx"), exportFolder_,
                                             QFileInfo(*file).completeBaseName() + QStringLiteral(".xlsx")});
        if (!file)
            return;
        // The format is forced to Xlsx whatever name was typed in the second prompt.
        format = reports::ExportFormat::Xlsx;
    }

    QProgressDialog progress(QStringLiteral("正在导出 %1 行数据……").arg(rows->rowCount()), QStringLiteral("取消"), 0,
                             100, this);
    progress.setWindowTitle(title);
    progress.setWindowModality(Qt::WindowModal);
    // The dialog appears only if the export runs longer than half a second.
    progress.setMinimumDuration(500);
    QString notice;
    const bool finished = reports::exportToFile(
        *rows, *file, format,
        [&progress](qsizetype done, qsizetype total) {
            // Maps progress to a percentage, e.g. 250 of 1000 rows gives 25; an empty export
            // reports 100 at once instead of dividing by zero. A false return, after Cancel,
            // leaves finished false, which this method reports as a cancelled export.
            progress.setValue(total == 0 ? 100 : int(done * 100 / total));
            return !progress.wasCanceled();
        },
        &notice);
    // The dialog is closed before any message box, so it does not stay behind it.
    progress.reset();
    // notice holds whatever message exportToFile left, and it is shown only for a finished export.
    if (!finished)
        ui::prompter().information(QStringLiteral("导出已经取消，没有写入文件。"));
    else if (!notice.isEmpty())
        ui::prompter().information(notice);
}

void ShowGridQuery(const QString& identifier, const QString& filter, bool useIndex)
{
    TGridQueryForm form;
    TDataModules& modules = DataModules();
    // The cursor is opened and filtered before PrepareGrid reads its fields and rows; if either
    // step throws, the local form is destroyed without being shown.
    OpenDataSet(modules.UserADOConnection, modules.UserADOTable, identifier, useIndex);
    modules.UserADOTable.setFilterText(filter);
    form.PrepareGrid();
    ui::prompter().runModal(form);
}

} // namespace dorvex
