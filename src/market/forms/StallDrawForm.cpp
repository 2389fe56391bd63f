/*
 * Runs a stall draw for one DrawMode. The clerk picks an area, which loads its applicants into a
 * read-only grid and its offered stalls into the available list. Stalls are moved to the selected
 * list with the arrow buttons. Draw hands the applicants and both lists to market::drawStalls with
 * a seed, shows the result lines in the memo and the draw record in the status bar. Printing and
 * saving read those memo lines back. offered_ gathers each loaded stall's holder for the save to
 * check, and resultSaved_ decides what closing asks.
 */
#include "market/forms/StallDrawForm.h"

#include "app/DataModules.h"
#include "app/SysParam.h"
#include "dictionary/Catalogue.h"
#include "market/MarketNames.h"
#include "market/StallDrawLists.h"
#include "market/StallDrawSave.h"
#include "platform/db/Field.h"
#include "platform/print/PrintJob.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/EnterAsTab.h"
#include "platform/ui/PrintWindows.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/ShowingErrors.h"
#include "platform/ui/UnsavedWork.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QVBoxLayout>

namespace dorvex {

namespace {

// The applicant grid's columns and captions; the rest of the row is there but hidden.
const QList<std::pair<QString, QString>>& applicantColumns()
{
    // A function-local static, built on the first call and shared by every form afterwards.
    static const QList<std::pair<QString, QString>> columns{
        {QStringLiteral("SSGQ"), QStringLiteral("所属管区")},
        {QStringLiteral("SFZH"), QStringLiteral("身份证号")},
        {QStringLiteral("XM"), QStringLiteral("姓名")},
        {QStringLiteral("XB"), QStringLiteral("性别")},
        {QStringLiteral("NL"), QStringLiteral("年龄")},
        {QStringLiteral("CSHY"), QStringLiteral("从事行业")},
        {QStringLiteral("LXDH"), QStringLiteral("联系电话")},
        {QStringLiteral("LXDZ"), QStringLiteral("联系地址")},
    };
    return columns;
}

QStringList entriesOf(const QListWidget* list)
{
    QStringList entries;
    entries.reserve(list->count());
    for (int row = 0; row < list->count(); ++row)
        entries.append(list->item(row)->text());
    return entries;
}

QPushButton* arrowButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    // The four arrow buttons share one fixed width, so the arrows column between the lists keeps a
    // steady size.
    button->setFixedWidth(48);
    return button;
}

} // namespace

TStallDrawForm::TStallDrawForm(market::DrawMode mode, QWidget* parent)
    : QDialog(parent), AreaBox(new QComboBox(this)), AvailableList(new QListWidget(this)),
      SelectedList(new QListWidget(this)), BtnAdd(arrowButton(QStringLiteral(">"), this)),
      BtnAddAll(arrowButton(QStringLiteral(">>"), this)), BtnRemove(arrowButton(QStringLiteral("<"), this)),
      BtnRemoveAll(arrowButton(QStringLiteral("<<"), this)), ApplicantGrid(new ui::DbGrid(this)),
      ResultMemo(new QPlainTextEdit(this)), BtnDraw(new QPushButton(QStringLiteral("自动选号"), this)),
      BtnPrint(new QPushButton(QStringLiteral("打印结果"), this)),
      BtnSave(new QPushButton(QStringLiteral("保存结果"), this)),
      BtnExit(new QPushButton(QStringLiteral("退出"), this)), StatusBar(new QStatusBar(this)), mode_(mode)
{
    setObjectName(QStringLiteral("StallDrawForm"));
    setWindowTitle(QStringLiteral("摊位自动选号窗口"));
    // Extended selection lets several entries be highlighted at once for ">" and "<".
    for (QListWidget* list : {AvailableList, SelectedList})
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The grid reads applicants_ only through applicantSource_. Reopening applicants_ in
    // AreaBoxChange therefore refreshes the grid with no rewiring.
    applicantSource_.setDataSet(&applicants_);
    ApplicantGrid->setDataSource(&applicantSource_);
    ApplicantGrid->setReadOnly(true);
    ResultMemo->setReadOnly(true);
    ResultMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    StatusBar->setSizeGripEnabled(false);

    auto* areaRow = new QHBoxLayout;
    areaRow->addWidget(new QLabel(QStringLiteral("请选择一个管区："), this));
    areaRow->addWidget(AreaBox, 1);
    areaRow->addStretch(2);

    auto* arrows = new QVBoxLayout;
    arrows->addStretch();
    for (QPushButton* button : {BtnAdd, BtnAddAll, BtnRemove, BtnRemoveAll})
        arrows->addWidget(button);
    arrows->addStretch();
    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("可选摊位列表:"), this), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("选中摊位列表:"), this), 0, 2);
    lists->addWidget(AvailableList, 1, 0);
    lists->addLayout(arrows, 1, 1);
    lists->addWidget(SelectedList, 1, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // Auto-default off, so Enter never presses one of these buttons by default.
    for (QPushButton* button : {BtnDraw, BtnPrint, BtnSave, BtnExit}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(areaRow);
    layout->addLayout(lists, 3);
    layout->addWidget(ApplicantGrid, 3);
    layout->addWidget(ResultMemo, 2);
    layout->addLayout(buttons);
    layout->addWidget(StatusBar);
    resize(760, 640);
    new ui::EnterAsTab(this);

    connect(BtnAdd, &QPushButton::clicked, this, ui::showingErrors(this, &TStallDrawForm::BtnAddClick));
    connect(BtnAddAll, &QPushButton::clicked, this, ui::showingErrors(this, &TStallDrawForm::BtnAddAllClick));
    connect(BtnRemove, &QPushButton::clicked, this, ui::showingErrors(this, &TStallDrawForm::BtnRemoveClick));
    connect(BtnRemoveAll, &QPushButton::clicked, this,
            ui::showingErrors(this, &TStallDrawForm::BtnRemoveAllClick));
    connect(BtnDraw, &QPushButton::clicked, this, ui::showingErrors(this, &TStallDrawForm::BtnDrawClick));
    connect(BtnPrint, &QPushButton::clicked, this, ui::showingErrors(this, &TStallDrawForm::BtnPrintClick));
    connect(BtnSave, &QPushButton::clicked, this, ui::showingErrors(this, &TStallDrawForm::BtnSaveClick));
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);

    // The first area is loaded by a direct call before the combo's signal is connected. Filling
    // the combo changes its current index, and with no connection yet those changes do not load
    // the applicants again.
    fillAreas();
    AreaBoxChange();
    connect(AreaBox, &QComboBox::currentIndexChanged, this,
            ui::showingErrors(this, &TStallDrawForm::AreaBoxChange));
}

void TStallDrawForm::fillAreas()
{
    TDataModules& modules = DataModules();
    db::TableCursor& areas = modules.UserADOTable;
    OpenDataSet(modules.UserADOConnection, areas, market::AreaTable, true);
    // Area names come from the GQMC column of every row, in the table's order.
    const int name = areas.fieldByName(QStringLiteral("GQMC"))->index();
    for (int row = 0; row < areas.recordCount(); ++row)
        AreaBox->addItem(areas.valueAt(row, name).toString());
    if (AreaBox->count() > 0)
        AreaBox->setCurrentIndex(0);
}

void TStallDrawForm::AreaBoxChange()
{
    db::Connection& connection = DataModules().UserADOConnection;
    const QString area = AreaBox->currentText();
    {
        // The grid sees the rows once, with their captions and hidden columns.
        applicants_.disableControls();
        // The guard re-enables controls on every way out of the block, including when
        // openDrawApplicants throws.
        const auto enable = qScopeGuard([this] { applicants_.enableControls(); });
        market::openDrawApplicants(applicants_, connection, mode_, area);
        // Every field is hidden first, and then only the listed names that the result actually has
        // are shown with their captions. A listed name the query lacks is skipped, not an error.
        for (int field = 0; field < applicants_.fieldCount(); ++field)
            applicants_.field(field)->setVisible(false);
        for (const auto& [name, caption] : applicantColumns()) {
            if (db::Field* field = applicants_.findField(name)) {
                field->setDisplayLabel(caption);
                field->setVisible(true);
            }
        }
    }
    ApplicantGrid->fitColumns();
    // A stall table the catalogue does not know stops here, before the list is touched.
    FindDataSet(market::StallTable);
    const QStringList offered =
        AreaBox->count() > 0 ? market::readDrawStallKeys(connection, mode_, area) : QStringList();
    // Stalls of other areas kept in the selected list keep the holders they were offered with.
    const market::OfferedStalls holders = market::readOfferedStalls(connection, offered);
    // Holders read now are added to offered_. Entries for stalls of earlier areas are kept, since
    // those stalls may still be in the selected list.
    for (auto holder = holders.cbegin(); holder != holders.cend(); ++holder)
        offered_.insert(holder.key(), holder.value());
    // Only the available list is replaced, so stalls already selected from other areas stay
    // selected.
    setEntries(AvailableList, offered);
    updateButtons();
}

QStringList TStallDrawForm::availableEntries() const
{
    return entriesOf(AvailableList);
}

QStringList TStallDrawForm::selectedEntries() const
{
    return entriesOf(SelectedList);
}

QStringList TStallDrawForm::resultLines() const
{
    const QString text = ResultMemo->toPlainText();
    // An empty memo gives no lines rather than one empty line, so printing or saving before any
    // draw passes an empty list.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TStallDrawForm::setEntries(QListWidget* list, const QStringList& entries)
{
    list->clear();
    list->addItems(entries);
}

void TStallDrawForm::moveHighlighted(QListWidget* from, QListWidget* to)
{
    // Highlighted entries are passed as row numbers in the source list. moveDrawEntries moves them
    // and returns the row to highlight next in that list, or a negative value for none.
    QList<int> highlighted;
    for (const QListWidgetItem* item : from->selectedItems())
        highlighted.append(from->row(item));
    QStringList fromEntries = entriesOf(from);
    QStringList toEntries = entriesOf(to);
    const int next = market::moveDrawEntries(fromEntries, toEntries, highlighted);
    setEntries(from, fromEntries);
    setEntries(to, toEntries);
    if (next >= 0) {
        from->setCurrentRow(next);
        from->item(next)->setSelected(true);
    }
    from->setFocus();
    updateButtons();
}

void TStallDrawForm::moveAll(QListWidget* from, QListWidget* to)
{
    QStringList fromEntries = entriesOf(from);
    QStringList toEntries = entriesOf(to);
    market::moveAllDrawEntries(fromEntries, toEntries);
    setEntries(from, fromEntries);
    setEntries(to, toEntries);
    updateButtons();
}

void TStallDrawForm::BtnAddClick()
{
    moveHighlighted(AvailableList, SelectedList);
}

void TStallDrawForm::BtnAddAllClick()
{
    moveAll(AvailableList, SelectedList);
}

void TStallDrawForm::BtnRemoveClick()
{
    moveHighlighted(SelectedList, AvailableList);
}

void TStallDrawForm::BtnRemoveAllClick()
{
    moveAll(SelectedList, AvailableList);
}

void TStallDrawForm::updateButtons()
{
    // Enabling depends only on whether the source list has entries, not on what is highlighted.
    BtnAdd->setEnabled(AvailableList->count() > 0);
    BtnAddAll->setEnabled(AvailableList->count() > 0);
    BtnRemove->setEnabled(SelectedList->count() > 0);
    BtnRemoveAll->setEnabled(SelectedList->count() > 0);
}

void TStallDrawForm::BtnDrawClick()
{
    Draw(market::newDrawSeed());
}

void TStallDrawForm::Draw(quint32 seed)
{
    // The record is made before drawStalls works on lists, from the stalls as they were chosen.
    const QList<market::DrawApplicant> applicants = market::drawApplicantsOf(applicants_);
    market::DrawLists lists{entriesOf(AvailableList), entriesOf(SelectedList)};
    const market::DrawRecord record = market::makeDrawRecord(seed, SysParam.WorkDate, AreaBox->currentText(),
                                                             mode_, applicants, lists.selected);
    // Throws before anything is touched when there are too few stalls.
    const QStringList lines = market::drawStalls(applicants, lists, seed);
    // Lines are joined with "\n", the same separator resultLines splits on.
    ResultMemo->setPlainText(lines.join(QLatin1Char('\n')));
    setEntries(AvailableList, lists.available);
    setEntries(SelectedList, lists.selected);
    updateButtons();
    // lastDraw_ and resultSaved_ change only after the draw succeeded. A failed draw leaves the
    // previous result, record and saved state as they were.
    lastDraw_ = record;
    resultSaved_ = false;
    StatusBar->showMessage(market::drawRecordLine(record));
    StatusBar->setToolTip(market::drawRecordLines(record).join(QLatin1Char('\n')));
}

void TStallDrawForm::BtnPrintClick()
{
    ui::printWithNotice(market::drawResultPrintJob(lastDraw_, resultLines()));
}

void TStallDrawForm::BtnSaveClick()
{
    db::Connection& connection = DataModules().UserADOConnection;
    // The save takes the memo lines, the loaded applicants and the holders recorded in offered_.
    // The header says the save requires those holders to be unchanged.
    market::saveDrawResult(connection, resultLines(), market::drawApplicantsOf(applicants_), offered_,
                           SysParam.WorkDate);
    // The stalls are now held by the applicants: saving again is no change by another clerk.
    offered_ = market::readOfferedStalls(connection, offered_.keys());
    // Marked only after saveDrawResult returned. An exception leaves the result counted as unsaved
    // for the close question.
    resultSaved_ = true;
    ui::prompter().message(ui::MessageKind::Information, market::DrawSavedMessage, QStringLiteral("提示"));
}

void TStallDrawForm::reject()
{
    // resultSaved_ starts true, so closing before any draw skips the save question and asks only
    // when stalls are selected.
    if (!resultSaved_) {
        // The first action saves, the second does nothing. A false result keeps the dialog open.
        if (!ui::mayCloseAfterSaveQuestion(
                QStringLiteral("选号结果还没有保存，要保存吗？"), [this] { BtnSaveClick(); }, [] {}))
            return;
    } else if (SelectedList->count() > 0 &&
               !ui::prompter().confirmDefaultNo(QStringLiteral("选中的摊位列表关闭后不再保留，要退出吗？"))) {
        return;
    }
    QDialog::reject();
}

void ShowStallDraw(market::DrawMode mode)
{
    // The form lives on the stack under the active window and is destroyed when the modal run
    // returns.
    TStallDrawForm form(mode, QApplication::activeWindow());
    ui::prompter().runModal(form);
}

} // namespace dorvex
