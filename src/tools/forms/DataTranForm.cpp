/*
 * A maximized dialog that copies the rows of a table in one database into a table in another. The
 * user opens each connection, picks a source and a target table, and edits or derives the field
 * mapping in the middle column. A test or a write then goes through run, which hands both cursors,
 * the mapping text and the error log to runTransfer and reports progress in the status bar. The
 * cursors are bound to their connections and grids once in the constructor, and each table choice
 * closes and reopens them. Handlers wrapped in showingErrors throw AppError for a missing source
 * or target.
 */
#include "tools/forms/DataTranForm.h"

#include "platform/db/BracketedName.h"
#include "platform/error/AppError.h"
#include "platform/ui/ConnectionEditForm.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/ShowingErrors.h"
#include "tools/FieldMapping.h"
#include "tools/TransferFieldKinds.h"
#include "tools/forms/DataUpdateForm.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QStyle>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace dorvex {

namespace {

// Always the first combo entry; the change handlers ignore index 0, so picking it leaves the open
// tables as they are.
const QString ChooseEntry = QStringLiteral("< 请选择一个数据库 >");

QTableWidget* fieldList(QWidget* parent)
{
    // Four columns, filled from FieldListRow's number, name, kind name and size text in that
    // order.
    auto* list = new QTableWidget(0, 4, parent);
    list->setHorizontalHeaderLabels(
        {QStringLiteral("序号"), QStringLiteral("字段名称"), QStringLiteral("字段类型"), QStringLiteral("长度")});
    list->verticalHeader()->hide();
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->horizontalHeader()->setStretchLastSection(true);
    return list;
}

void fillFieldList(QTableWidget& list, const QList<tools::FieldListRow>& rows)
{
    // setRowCount drops rows beyond the new count, and every cell is set to a new item, so no row
    // from the previous table is left behind.
    list.setRowCount(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        const tools::FieldListRow& field = rows.at(row);
        const QStringList cells{QString::number(field.number), field.name, field.kindName, field.sizeText};
        for (int column = 0; column < cells.size(); ++column)
            list.setItem(row, column, new QTableWidgetItem(cells.at(column)));
    }
    list.resizeColumnsToContents();
}

// The hourglass while a handler runs.
auto waitCursor()
{
    // The returned guard restores the cursor when it goes out of scope, so holding it in a local
    // keeps the hourglass until the handler returns or throws.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    return qScopeGuard([] { QApplication::restoreOverrideCursor(); });
}

} // namespace

TDataTranForm::TDataTranForm(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("数据记录转移工具"));
    setObjectName(QStringLiteral("DataTranForm"));
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowState(Qt::WindowMaximized);
    // Cursors and data sources are wired here once; the grids built later attach to SourceData and
    // ObjectData.
    SADOConnection.setLoginPrompt(false);
    OADOConnection.setLoginPrompt(false);
    SourceTable.setConnection(&SADOConnection);
    ObjectTable.setConnection(&OADOConnection);
    SourceData.setDataSet(&SourceTable);
    ObjectData.setDataSet(&ObjectTable);

    buildToolBar();
    auto* columns = new QSplitter(Qt::Horizontal, this);
    columns->addWidget(buildLeftColumn());
    columns->addWidget(buildMiddleColumn());
    columns->addWidget(buildRightColumn());
    // Index 2 is the right column with the two grids, which takes the extra width.
    columns->setStretchFactor(2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ToolBar1);
    layout->addWidget(columns, 1);
    buildStatusBar(*layout);

    // Keeps the status-bar labels current whenever either cursor reports a change.
    connect(&SourceTable, &db::DataSet::dataChanged, this, &TDataTranForm::showSourcePosition);
    connect(&ObjectTable, &db::DataSet::dataChanged, this, &TDataTranForm::showTargetCount);
}

TDataTranForm::~TDataTranForm()
{
    // Both cursors are closed in the destructor body, before any member is destroyed.
    SourceTable.close();
    ObjectTable.close();
}

void TDataTranForm::buildToolBar()
{
    ToolBar1 = new QToolBar(this);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Adds a toolbar action with a standard icon and tooltip whose handler runs through
    // showingErrors.
    const auto add = [this](QStyle::StandardPixmap picture, const QString& caption, const QString& hint,
                            void (TDataTranForm::*handler)()) {
        QAction* action = ToolBar1->addAction(style()->standardIcon(picture), caption);
        action->setToolTip(hint);
        connect(action, &QAction::triggered, this, ui::showingErrors(this, handler));
        return action;
    };
    BtnReset = add(QStyle::SP_BrowserReload, QStringLiteral("重置源表"), QStringLiteral("重置源表"),
                   &TDataTranForm::BtnResetClick);
    BtnClear = add(QStyle::SP_TrashIcon, QStringLiteral("清空目标"), QStringLiteral("清空要转入的目标数据库"),
                   &TDataTranForm::BtnClearClick);
    BtnTest = add(QStyle::SP_DialogApplyButton, QStringLiteral("数据测试"),
                  QStringLiteral("测试单表的数据是否能转入目标库"), &TDataTranForm::BtnTestClick);
    BtnErrors = add(QStyle::SP_MessageBoxWarning, QStringLiteral("错误信息"), QStringLiteral("隐藏或显示错误信息栏"),
                    &TDataTranForm::BtnErrorsClick);
    BtnErrors->setCheckable(true);
    BtnTransfer = add(QStyle::SP_ArrowRight, QStringLiteral("数据转移"), QStringLiteral("单表记录一行一行转移"),
                      &TDataTranForm::BtnTransferClick);
    BtnHelp = add(QStyle::SP_DialogHelpButton, QStringLiteral("帮助信息"), QStringLiteral("使用帮助"),
                  &TDataTranForm::BtnHelpClick);
    // Exit bypasses the helper and simply rejects the dialog.
    BtnExit = ToolBar1->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("退出系统"));
    BtnExit->setToolTip(QStringLiteral("关闭本系统"));
    connect(BtnExit, &QAction::triggered, this, &QDialog::reject);
}

QWidget* TDataTranForm::buildLeftColumn()
{
    auto* column = new QWidget(this);
    SourceBox = new QComboBox(column);
    TargetBox = new QComboBox(column);
    // The boxes are not editable, so currentText is always a listed table or ChooseEntry.
    for (QComboBox* box : {SourceBox, TargetBox}) {
        box->setEditable(false);
        box->setMinimumContentsLength(16);
    }
    BtnOpenSource = new QToolButton(column);
    BtnOpenTarget = new QToolButton(column);
    for (QToolButton* button : {BtnOpenSource, BtnOpenTarget}) {
        button->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
        button->setToolTip(QStringLiteral("打开数据库"));
    }
    SourceFields = fieldList(column);
    TargetFields = fieldList(column);
    auto* grid = new QGridLayout(column);
    grid->addWidget(new QLabel(QStringLiteral("数据源："), column), 0, 0);
    grid->addWidget(SourceBox, 0, 1);
    grid->addWidget(BtnOpenSource, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("目标库："), column), 1, 0);
    grid->addWidget(TargetBox, 1, 1);
    grid->addWidget(BtnOpenTarget, 1, 2);
    grid->addWidget(SourceFields, 2, 0, 1, 3);
    grid->addWidget(TargetFields, 3, 0, 1, 3);
    connect(BtnOpenSource, &QToolButton::clicked, this,
            ui::showingErrors(this, &TDataTranForm::BtnOpenSourceClick));
    connect(BtnOpenTarget, &QToolButton::clicked, this,
            ui::showingErrors(this, &TDataTranForm::BtnOpenTargetClick));
    connect(SourceBox, &QComboBox::activated, this, ui::showingErrors(this, &TDataTranForm::SourceBoxChange));
    connect(TargetBox, &QComboBox::activated, this, ui::showingErrors(this, &TDataTranForm::TargetBoxChange));
    return column;
}

QWidget* TDataTranForm::buildMiddleColumn()
{
    auto* column = new QWidget(this);
    MappingMemo = new QPlainTextEdit(column);
    MappingMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    BtnDerive = new QPushButton(QStringLiteral("取对应值"), column);
    BtnSaveMapping = new QPushButton(QStringLiteral("保存信息"), column);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtnDerive);
    buttons->addWidget(BtnSaveMapping);
    auto* layout = new QVBoxLayout(column);
    layout->addWidget(MappingMemo, 1);
    layout->addLayout(buttons);
    connect(BtnDerive, &QPushButton::clicked, this, ui::showingErrors(this, &TDataTranForm::BtnDeriveClick));
    connect(BtnSaveMapping, &QPushButton::clicked, this,
            ui::showingErrors(this, &TDataTranForm::BtnSaveMappingClick));
    return column;
}

QWidget* TDataTranForm::buildRightColumn()
{
    auto* column = new QSplitter(Qt::Vertical, this);
    SourceGrid = new ui::DbGrid(column);
    TargetGrid = new ui::DbGrid(column);
    SourceGrid->setDataSource(&SourceData);
    TargetGrid->setDataSource(&ObjectData);
    SourceGrid->setReadOnly(true);
    TargetGrid->setReadOnly(true);
    ErrorMemo = new QPlainTextEdit(column);
    ErrorMemo->setReadOnly(true);
    // Hidden until the Errors toggle or a test run shows it.
    ErrorMemo->hide();
    return column;
}

void TDataTranForm::buildStatusBar(QLayout& layout)
{
    auto* bar = new QWidget(this);
    PercentLabel = new QLabel(QStringLiteral("0%"), bar);
    PercentLabel->setMinimumWidth(48);
    ProgressBar = new QProgressBar(bar);
    ProgressBar->setTextVisible(false);
    // A range of 0 to 1 rather than 0 to 0 keeps QProgressBar out of its busy-indicator mode; run
    // does the same with std::max.
    ProgressBar->setRange(0, 1);
    ProgressBar->setValue(0);
    HintLabel = new QLabel(QStringLiteral("提示："), bar);
    SourcePosLabel = new QLabel(QStringLiteral("数据源："), bar);
    TargetCountLabel = new QLabel(QStringLiteral("目标库："), bar);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(PercentLabel);
    row->addWidget(ProgressBar, 1);
    row->addWidget(HintLabel, 2);
    row->addWidget(SourcePosLabel);
    row->addWidget(TargetCountLabel);
    layout.addWidget(bar);
}

void TDataTranForm::fillTableList(QComboBox& box, db::Connection& connection)
{
    box.clear();
    box.addItem(ChooseEntry);
    box.addItems(connection.tableNames(false));
    // Index 0 is selected, so no table counts as chosen until the user picks one.
    box.setCurrentIndex(0);
}

void TDataTranForm::BtnOpenSourceClick()
{
    ui::ChooseAndOpenConnection(SADOConnection, this);
    // The list is refilled only when the connection ended up open; otherwise the previous list
    // stays.
    if (SADOConnection.isOpen())
        fillTableList(*SourceBox, SADOConnection);
}

void TDataTranForm::BtnOpenTargetClick()
{
    ui::ChooseAndOpenConnection(OADOConnection, this);
    if (OADOConnection.isOpen())
        fillTableList(*TargetBox, OADOConnection);
}

void TDataTranForm::SourceBoxChange()
{
    // Index 0 is ChooseEntry and -1 means an empty box; both leave the source as it is.
    if (SourceBox->currentIndex() <= 0)
        return;
    const auto restore = waitCursor();
    const QString table = SourceBox->currentText();
    SourceTable.close();
    SourceTable.setConnection(&SADOConnection);
    sourceTableName_ = table;
    // The whole statement, table name included, is upper-cased.
    SourceTable.setSql((QStringLiteral("Select * from ") + db::bracketedName(table)).toUpper());
    SourceTable.open();
    fillFieldList(*SourceFields,
                  tools::fieldListRows(SADOConnection.fieldDefinitions(table), tools::FieldListSide::Source));
    // Loads the mapping saved for this table, replacing whatever is in the memo, including unsaved
    // edits.
    MappingMemo->setPlainText(tools::loadMapping(table));
}

void TDataTranForm::TargetBoxChange()
{
    if (TargetBox->currentIndex() <= 0)
        return;
    const QString table = TargetBox->currentText();
    ObjectTable.close();
    ObjectTable.setConnection(&OADOConnection);
    ObjectTable.setTableName(table);
    ObjectTable.open();
    // The name is stored only after open returns.
    targetTableName_ = table;
    fillFieldList(*TargetFields,
                  tools::fieldListRows(OADOConnection.fieldDefinitions(table), tools::FieldListSide::Target));
    showTargetCount();
}

void TDataTranForm::BtnDeriveClick()
{
    if (!SourceTable.isActive())
        throw AppError(tools::NoSourceMessage);
    // Without an open target, the mapping is derived against an empty list of target fields.
    const QStringList targetFields = ObjectTable.isActive() ? ObjectTable.fieldNames() : QStringList();
    MappingMemo->setPlainText(tools::deriveMapping(SourceTable.fieldNames(), targetFields));
}

void TDataTranForm::BtnSaveMappingClick()
{
    if (sourceTableName_.isEmpty())
        throw AppError(tools::NoSourceMessage);
    // The mapping is saved only after OK is pressed.
    if (ui::prompter().confirmOkCancel(tools::saveMappingQuestion(sourceTableName_), QStringLiteral("警告信息")))
        tools::saveMapping(sourceTableName_, MappingMemo->toPlainText());
}

void TDataTranForm::showErrorLog()
{
    ErrorMemo->setPlainText(log_.lines().join(QLatin1Char('\n')));
    // Focus moves to the pane only when it is visible and the log holds lines.
    if (ErrorMemo->isVisible() && !log_.lines().isEmpty())
        ErrorMemo->setFocus();
}

void TDataTranForm::run(tools::TransferMode mode)
{
    if (!SourceTable.isActive())
        throw AppError(tools::NoSourceMessage);
    if (!ObjectTable.isActive())
        throw AppError(tools::NoTargetMessage);
    // Only a test shows the error pane and restarts the log; a write keeps the earlier log lines.
    if (mode == tools::TransferMode::Test) {
        BtnErrors->setChecked(true);
        ErrorMemo->show();
        log_.restart();
        ErrorMemo->clear();
    }
    // Example: 250 source records give a range of 0 to 250; an empty table gives 0 to 1.
    ProgressBar->setRange(0, std::max(SourceTable.recordCount(), 1));
    ProgressBar->setValue(0);
    PercentLabel->setText(QStringLiteral("0%"));
    HintLabel->setText(QStringLiteral("提示：") + sourceTableName_);
    const auto restore = waitCursor();
    QString shown = PercentLabel->text();
    const auto monitor = [this, &shown](const tools::TransferStep& step) {
        const QString percent = tools::percentText(step);
        // The window is drawn again only when the whole percentage moves.
        if (percent == shown)
            return;
        shown = percent;
        ProgressBar->setValue(step.position);
        PercentLabel->setText(percent);
        // Events other than user input are handled so the bar repaints, while clicks and keys wait
        // until the transfer ends.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // Runs whether runTransfer returns or throws: after a write it refreshes the target, then
    // fills the bar, shows the log and updates both counts.
    const auto finish = qScopeGuard([this, mode] {
        // The rows posted, also those before a failing one, show in the target grid.
        if (mode == tools::TransferMode::Write && ObjectTable.isActive())
            ObjectTable.refresh();
        ProgressBar->setValue(ProgressBar->maximum());
        showErrorLog();
        showSourcePosition();
        showTargetCount();
    });
    const int rows = tools::runTransfer(SourceTable, sourceTableName_, ObjectTable, MappingMemo->toPlainText(), mode,
                                        log_, monitor);
    // Shows the last percentage the monitor reported.
    PercentLabel->setText(shown);
    HintLabel->setText(mode == tools::TransferMode::Test
                           ? QStringLiteral("提示：测试完毕，%1 行可以转入").arg(rows)
                           : QStringLiteral("提示：转移完毕，共转入 %1 行").arg(rows));
}

void TDataTranForm::BtnTestClick()
{
    run(tools::TransferMode::Test);
}

void TDataTranForm::BtnTransferClick()
{
    run(tools::TransferMode::Write);
}

void TDataTranForm::BtnClearClick()
{
    // The question is asked before the target is checked, so the user may confirm and then get the
    // no-target error.
    if (!ui::prompter().confirmOkCancel(tools::clearTargetQuestion(targetTableName_), QStringLiteral("警告信息")))
        return;
    if (!ObjectTable.isActive())
        throw AppError(tools::NoTargetTableMessage);
    // The cursor is closed while the table is cleared; the guard reopens it even if
    // clearTargetTable throws.
    ObjectTable.close();
    qint64 removed = 0;
    {
        const auto reopen = qScopeGuard([this] { ObjectTable.open(); });
        removed = tools::clearTargetTable(OADOConnection, targetTableName_);
    }
    HintLabel->setText(QStringLiteral("提示：数据清空过程完毕，删除了 %1 行").arg(removed));
}

void TDataTranForm::BtnResetClick()
{
    // The update dialog works on SourceTable itself, and run waits until it closes.
    TDataUpdateForm dialog(SourceTable, this);
    ui::prompter().runModal(dialog);
}

void TDataTranForm::BtnErrorsClick()
{
    ErrorMemo->setVisible(BtnErrors->isChecked());
}

void TDataTranForm::BtnHelpClick()
{
    ui::prompter().information(
        QStringLiteral("1. 用“数据源：”和“目标库：”旁的按钮打开两个数据库，再分别选择源表和目标表；\n"
                       "2. 在中间编辑字段对应表（源字段=目标字段，“空字段”表示不转移），"
                       "可用“取对应值”自动生成，用“保存信息”保存；\n"
                       "3. 先用“数据测试”检查数据能否转入，错误显示在错误信息栏；\n"
                       "4. “数据转移”从源表当前行开始转移到最后一行。"),
        QStringLiteral("使用帮助"));
}

void TDataTranForm::showSourcePosition()
{
    if (!SourceTable.isActive()) {
        SourcePosLabel->setText(QStringLiteral("数据源："));
        return;
    }
    const int count = SourceTable.recordCount();
    const int position = SourceTable.recNo();
    // Row 3 of 10 shows "数据源：3/10"; when recNo is 0 or less, only the count is shown.
    SourcePosLabel->setText(position > 0 ? QStringLiteral("数据源：%1/%2").arg(position).arg(count)
                                         : QStringLiteral("数据源：%1").arg(count));
}

void TDataTranForm::showTargetCount()
{
    TargetCountLabel->setText(ObjectTable.isActive()
                                  ? QStringLiteral("目标库：%1").arg(ObjectTable.recordCount())
                                  : QStringLiteral("目标库："));
}

void ShowDataTransfer()
{
    // The form lives on the stack, so it is destroyed when runModal returns.
    TDataTranForm form(QApplication::activeWindow());
    ui::prompter().runModal(form);
}

} // namespace dorvex
