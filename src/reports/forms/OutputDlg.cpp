/*
 * Lets the user move field names of the shared query between an available list and a chosen list;
 * chosenFields returns the chosen list in its order. Each move reads both lists into string lists,
 * lets the reports move functions rearrange them and pick the row to select next, and then
 * rebuilds both widgets from the results, so the widgets only display the lists. After every move
 * the four move buttons are enabled by list contents.
 */
#include "reports/forms/OutputDlg.h"

#include "app/DataModules.h"
#include "platform/db/QueryCursor.h"
#include "platform/ui/ShowingErrors.h"
#include "reports/FieldListMoves.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace dorvex {

namespace {

// Item texts in row order.
QStringList entriesOf(const QListWidget& list)
{
    QStringList entries;
    for (int i = 0; i < list.count(); ++i)
        entries.append(list.item(i)->text());
    return entries;
}

// Selected rows in ascending order.
QList<int> selectedPositions(const QListWidget& list)
{
    QList<int> positions;
    for (int i = 0; i < list.count(); ++i) {
        if (list.item(i)->isSelected())
            positions.append(i);
    }
    return positions;
}

// Narrow arrow button that is not auto-default, so Enter still reaches OK, the dialog's default
// button.
QPushButton* smallButton(const QString& text)
{
    auto* button = new QPushButton(text);
    button->setFixedWidth(40);
    button->setAutoDefault(false);
    return button;
}

} // namespace

TOutputDlg::TOutputDlg(QWidget* owner)
    : QDialog(owner), SrcList(new QListWidget), DstList(new QListWidget), IncludeBtn(smallButton(QStringLiteral(">"))),
      IncAllBtn(smallButton(QStringLiteral(">>"))), ExcludeBtn(smallButton(QStringLiteral("<"))),
      ExAllBtn(smallButton(QStringLiteral("<<"))), OKBtn(new QPushButton(QStringLiteral("确定"))),
      CancelBtn(new QPushButton(QStringLiteral("取消"))), HelpBtn(new QPushButton(QStringLiteral("帮助")))
{
    setWindowTitle(QStringLiteral("选择输出字段"));
    // Extended selection lets several fields move at once, using Shift and Ctrl.
    for (QListWidget* list : {SrcList, DstList})
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);

    auto* moves = new QVBoxLayout;
    moves->addStretch();
    for (QPushButton* button : {IncludeBtn, IncAllBtn, ExcludeBtn, ExAllBtn})
        moves->addWidget(button);
    moves->addStretch();

    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("待选字段列表:")), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("选中字段列表:")), 0, 2);
    lists->addWidget(SrcList, 1, 0);
    lists->addLayout(moves, 1, 1);
    lists->addWidget(DstList, 1, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    OKBtn->setDefault(true);
    CancelBtn->setAutoDefault(false);
    HelpBtn->setAutoDefault(false);
    for (QPushButton* button : {OKBtn, CancelBtn, HelpBtn})
        buttons->addWidget(button);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(buttons);

    connect(IncludeBtn, &QPushButton::clicked, this, ui::showingErrors(this, &TOutputDlg::IncludeBtnClick));
    connect(IncAllBtn, &QPushButton::clicked, this, ui::showingErrors(this, &TOutputDlg::IncAllBtnClick));
    connect(ExcludeBtn, &QPushButton::clicked, this, ui::showingErrors(this, &TOutputDlg::ExcludeBtnClick));
    connect(ExAllBtn, &QPushButton::clicked, this, ui::showingErrors(this, &TOutputDlg::ExAllBtnClick));
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    // Fields are listed only if the query is already open; otherwise the available list starts
    // empty.
    const db::QueryCursor& query = DataModules().UserADOQuery;
    if (query.isActive())
        SrcList->addItems(query.fieldNames());
    // The starting state matches an empty chosen list; after each move, updateButtons sets all
    // four buttons from the list counts.
    IncludeBtn->setEnabled(true);
    IncAllBtn->setEnabled(true);
    ExcludeBtn->setEnabled(false);
    ExAllBtn->setEnabled(false);
}

// Read after OK; the order is that of the chosen list.
QStringList TOutputDlg::chosenFields() const
{
    return entriesOf(*DstList);
}

void TOutputDlg::IncludeBtnClick()
{
    moveSelected(*SrcList, *DstList);
}

void TOutputDlg::IncAllBtnClick()
{
    moveAll(*SrcList, *DstList);
}

void TOutputDlg::ExcludeBtnClick()
{
    moveSelected(*DstList, *SrcList);
}

void TOutputDlg::ExAllBtnClick()
{
    moveAll(*DstList, *SrcList);
}

void TOutputDlg::moveSelected(QListWidget& from, QListWidget& to)
{
    QStringList fromEntries = entriesOf(from);
    QStringList toEntries = entriesOf(to);
    // The helper rearranges copies of both lists and returns the row to select in from; a negative
    // value selects nothing.
    const int select = reports::moveSelectedEntries(fromEntries, selectedPositions(from), toEntries);
    showMoved(from, to, fromEntries, toEntries, select);
}

void TOutputDlg::moveAll(QListWidget& from, QListWidget& to)
{
    QStringList fromEntries = entriesOf(from);
    QStringList toEntries = entriesOf(to);
    const int select = reports::moveAllEntries(fromEntries, toEntries);
    showMoved(from, to, fromEntries, toEntries, select);
}

// Both widgets are rebuilt wholesale, which drops any selection in to; focus and the new selection
// go to from, so repeated clicks keep moving from the same side.
void TOutputDlg::showMoved(QListWidget& from, QListWidget& to, QStringList fromEntries, QStringList toEntries,
                           int select)
{
    from.clear();
    from.addItems(fromEntries);
    to.clear();
    to.addItems(toEntries);
    from.setFocus();
    if (select >= 0) {
        // The row is both made current and selected, so the next click of the same button moves
        // it.
        from.setCurrentRow(select);
        from.item(select)->setSelected(true);
    }
    updateButtons();
}

void TOutputDlg::updateButtons()
{
    // A button is enabled only while its source list has entries, so a move out of an empty list
    // cannot be requested.
    IncludeBtn->setEnabled(SrcList->count() > 0);
    IncAllBtn->setEnabled(SrcList->count() > 0);
    ExcludeBtn->setEnabled(DstList->count() > 0);
    ExAllBtn->setEnabled(DstList->count() > 0);
}

} // namespace dorvex
