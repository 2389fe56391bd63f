/*
 * Builds the generic record editor and opens one data set of the catalogue in it. The constructor
 * sets up the fixed parts: a tab holding the edit-box area, the memo area and a read-only browse
 * grid on Source_New; a right part holding the pick-list grid on BMADOQuery and the four buttons;
 * the status bar; and the context menu. OpenTable finds the set in the catalogue, opens its table
 * on the shared UserADOTable cursor and applies the filter. It then walks the set's items in
 * DD_FLD to generate bound edit boxes, memo boxes, locate boxes in FilterForm and pick-list
 * bindings. LayOut places those generated controls for the present widths, and Source_New's
 * signals keep the actions' enabling in step with the cursor's state.
 */
#include "dictionary/forms/EditTableForm.h"

#include "app/DataModules.h"
#include "dictionary/Catalogue.h"
#include "dictionary/CatalogueNames.h"
#include "dictionary/EditorLayout.h"
#include "platform/error/AppError.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbMemo.h"
#include "platform/ui/FilterForm.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/ShowingErrors.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace dorvex {

namespace {

using catalogue::AssignList;
using catalogue::ControlType;
using catalogue::ControlWidth;
using catalogue::Editable;
using catalogue::ItemHint;
using catalogue::Locatable;
using catalogue::ValueStatement;

const QString MismatchMessage = QStringLiteral("数据库描述文件和数据库文件的字段不对应！");

// Sizes in pixels. LayOut hands the start widths of memo and locate boxes to columnLayout in place
// of the boxes' present widths.
constexpr int MemoStartHeight = 20;
constexpr int MemoStartWidth = 80;
constexpr int LocateBoxStartWidth = 8;
constexpr int MemoAreaHeight = 40;
constexpr int RightPartWidth = 240;

// The panel is returned through `panel` and owned by the area. Because the area does not resize
// it, the panel keeps the size LayOut gives it, and the area scrolls whenever the panel is larger
// than the viewport.
QScrollArea* scrollBox(QWidget* parent, QWidget*& panel)
{
    auto* area = new QScrollArea(parent);
    panel = new QWidget;
    area->setWidget(panel);
    area->setWidgetResizable(false);
    return area;
}

// The keys only appear in the menu's shortcut column and bind nothing; handleWindowKey acts on the
// keys themselves.
QAction* menuEntry(QMenu* menu, const QString& text, const QString& keys)
{
    return menu->addAction(keys.isEmpty() ? text : text + QLatin1Char('\t') + keys);
}

// The advance of one letter in the widget's font. It is the unit that turns counted characters
// into pixels: 'M' for label columns and 'W' for edit-box widths.
int letterWidth(const QWidget* widget, char letter)
{
    return widget->fontMetrics().horizontalAdvance(QLatin1Char(letter));
}

// A label sized to its text, its accelerator focusing `control`.
QLabel* linkedLabel(const QString& text, QWidget* control, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(control);
    label->adjustSize();
    return label;
}

} // namespace

// Qt::Window gives the dialog a normal window frame, so it can be maximized. The members are built
// in the order of their declarations in the header.
TEditTableForm::TEditTableForm(QWidget* parent)
    : QDialog(parent, Qt::Window), ScrollBox_Edit(scrollBox(this, editPanel_)),
      ScrollBox_Memo(scrollBox(this, memoPanel_)), DBGrid1(new ui::DbGrid(this)),
      BmDBGrid(new ui::DbGrid(this)), BtnSave(new QPushButton(QStringLiteral("保存(&Y)"), this)),
      BtnSearch(new QPushButton(QStringLiteral("定位(&F12)"), this)),
      BtnCancel(new QPushButton(QStringLiteral("撤消(&N)"), this)),
      BtnExit(new QPushButton(QStringLiteral("退出(&X)"), this)), StatusBar1(new QStatusBar(this)),
      RecordCountPanel(new QLabel(this)), PopupMenu1(new QMenu(this)), FilterForm(new TFilterForm(this))
{
    setObjectName(QStringLiteral("EditTableForm"));
    setModal(true);
    setWindowState(Qt::WindowMaximized);

    ScrollBox_Memo->setFixedHeight(MemoAreaHeight);
    DBGrid1->setReadOnly(true);
    DBGrid1->setRowIndicator(true);
    DBGrid1->setDataSource(&Source_New);
    BmDBGrid->setReadOnly(true);
    BmDBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    BmDBGrid->setDataSource(&SourceBm);
    // The pick-list grid shows whatever query EditBoxEnter last opened on BMADOQuery.
    SourceBm.setDataSet(&BMADOQuery);

    auto* editTab = new QWidget;
    auto* editColumn = new QVBoxLayout(editTab);
    editColumn->addWidget(ScrollBox_Edit);
    editColumn->addWidget(ScrollBox_Memo);
    // The browse grid takes all the height the two boxed areas leave.
    editColumn->addWidget(DBGrid1, 1);
    auto* leftTabs = new QTabWidget(this);
    leftTabs->addTab(editTab, QStringLiteral("数据编辑"));

    auto* codeTabs = new QTabWidget(this);
    codeTabs->addTab(BmDBGrid, QStringLiteral("编码表"));
    auto* buttons = new QGroupBox(this);
    auto* buttonColumn = new QVBoxLayout(buttons);
    for (QPushButton* button : {BtnSave, BtnSearch, BtnCancel, BtnExit}) {
        button->setAutoDefault(false);
        buttonColumn->addWidget(button);
    }
    auto* rightPart = new QWidget(this);
    rightPart->setFixedWidth(RightPartWidth);
    auto* rightColumn = new QVBoxLayout(rightPart);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->addWidget(codeTabs, 1);
    rightColumn->addWidget(buttons);

    auto* parts = new QHBoxLayout;
    parts->addWidget(leftTabs, 1);
    parts->addWidget(rightPart);
    auto* window = new QVBoxLayout(this);
    window->addLayout(parts, 1);
    window->addWidget(StatusBar1);
    StatusBar1->addWidget(RecordCountPanel, 1);
    // Three empty panels follow the record count, giving the status bar its four panels.
    for (int panel = 1; panel < 4; ++panel)
        StatusBar1->addWidget(new QLabel(this), 1);

    PMenu_ADD = menuEntry(PopupMenu1, QStringLiteral("追加"), QStringLiteral("Ins"));
    PMenu_ADDS = menuEntry(PopupMenu1, QStringLiteral("复制追加"), QStringLiteral("Shift+Ins"));
    PMenu_Save = menuEntry(PopupMenu1, QStringLiteral("保存"), QStringLiteral("F2"));
    PMenu_Cancel = menuEntry(PopupMenu1, QStringLiteral("取消"), QStringLiteral("Esc"));
    PMenu_Delete = menuEntry(PopupMenu1, QStringLiteral("删除"), QStringLiteral("Ctrl+Del"));
    PopupMenu1->addSeparator();
    N1 = menuEntry(PopupMenu1, QStringLiteral("全部数据  "), QStringLiteral("Ctrl+A"));
    N1->setEnabled(false);
    PMenu_Search = menuEntry(PopupMenu1, QStringLiteral("定位"), QStringLiteral("F12"));
    PMenu_Exit = menuEntry(PopupMenu1, QStringLiteral("退出"), {});
    // Right-clicking any of the three left areas pops the same menu up at the click point.
    for (QWidget* area : std::initializer_list<QWidget*>{ScrollBox_Edit, ScrollBox_Memo, DBGrid1}) {
        area->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(area, &QWidget::customContextMenuRequested, this,
                [this, area](const QPoint& at) { PopupMenu1->popup(area->mapToGlobal(at)); });
    }

    // Buttons and menu entries reach the same handlers. Exit only calls close; for a QDialog that
    // runs reject, and so FormCloseQuery, which can keep the window open.
    connect(BtnSave, &QPushButton::clicked, this, ui::showingErrors(this, &TEditTableForm::BtnSaveClick));
    connect(BtnSearch, &QPushButton::clicked, this, ui::showingErrors(this, &TEditTableForm::BtnSearchClick));
    connect(BtnCancel, &QPushButton::clicked, this, ui::showingErrors(this, &TEditTableForm::BtnCancelClick));
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::close);
    connect(PMenu_ADD, &QAction::triggered, this, ui::showingErrors(this, &TEditTableForm::Append));
    connect(PMenu_ADDS, &QAction::triggered, this, ui::showingErrors(this, &TEditTableForm::CopyAppend));
    connect(PMenu_Save, &QAction::triggered, this, ui::showingErrors(this, &TEditTableForm::BtnSaveClick));
    connect(PMenu_Cancel, &QAction::triggered, this,
            ui::showingErrors(this, &TEditTableForm::BtnCancelClick));
    connect(PMenu_Delete, &QAction::triggered, this, ui::showingErrors(this, &TEditTableForm::Delete));
    connect(PMenu_Search, &QAction::triggered, this,
            ui::showingErrors(this, &TEditTableForm::BtnSearchClick));
    connect(PMenu_Exit, &QAction::triggered, this, &QDialog::close);

    // Enabling follows edit-state changes; the record count follows data changes and opening or
    // closing.
    connect(&Source_New, &db::DataSource::stateChanged, this, &TEditTableForm::updateActions);
    connect(&Source_New, &db::DataSource::dataSetChanged, this, &TEditTableForm::updateActions);
    connect(&Source_New, &db::DataSource::dataSetChanged, this, &TEditTableForm::showRecordCount);
    connect(&Source_New, &db::DataSource::activeChanged, this, &TEditTableForm::showRecordCount);
    // Window keys are seen before the focused control sees them.
    qApp->installEventFilter(this);
    // Done once before any table is opened, so the actions match whatever state the shared cursor
    // is in at that moment.
    updateActions();
}

TEditTableForm::~TEditTableForm()
{
    // Removed first, so no application-wide event reaches eventFilter while the form is being torn
    // down.
    qApp->removeEventFilter(this);
    // The generated controls unbind before the data source goes.
    delete ScrollBox_Edit;
    delete ScrollBox_Memo;
    delete DBGrid1;
    delete BmDBGrid;
}

// The one cursor in DataModules shared by every editor; it outlives this form and stays open after
// it.
db::TableCursor& TEditTableForm::cursor() const
{
    return DataModules().UserADOTable;
}

void TEditTableForm::OpenTable(const QString& identifier, const QString& filter, bool allowAppend,
                               bool useKeyOrder)
{
    // The scope guard restores the cursor on every exit, including an error thrown from any step
    // below.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    filterText_ = filter;
    canAppend_ = allowAppend;
    canLocate_ = true;
    TDataModules& modules = DataModules();
    // FindDataSet has to come first: the table to open is named by the DataSetKey of DD_SET's
    // current row.
    FindDataSet(identifier);
    OpenDataSet(modules.UserADOConnection, modules.UserADOTable,
                modules.DD_SET.fieldByName(catalogue::DataSetKey)->asString(), useKeyOrder);
    // A filter left on the shared cursor by its last user must not hide rows here.
    cursor().setFilterText(filterText_.trimmed().isEmpty() ? QString() : filterText_);
    if (!filterText_.trimmed().isEmpty())
        cursor().setFiltered(true);
    Source_New.setDataSet(&cursor());
    // Built before laying out, and the memo area is hidden before LayOut reads the viewport
    // widths.
    buildControls();
    ScrollBox_Memo->setVisible(!memoBoxes_.isEmpty());
    // With no locatable item the locate button stays off for good. updateActions keeps it off
    // through canLocate_.
    if (FilterForm->boxes().isEmpty()) {
        canLocate_ = false;
        BtnSearch->setEnabled(false);
    }
    LayOut();
    updateActions();
    showRecordCount();
    setCaption(identifier);
}

void TEditTableForm::setCaption(const QString& identifier)
{
    // For example, identifier T1 with filter A=1 gives "编辑数据表：T1  过滤条件：A=1".
    QString caption = QStringLiteral("编辑数据表：") + identifier;
    if (!filterText_.isEmpty())
        caption += QStringLiteral("  过滤条件：") + filterText_;
    setWindowTitle(caption);
}

void TEditTableForm::buildControls()
{
    // Reset so that the label columns measure only this set's captions.
    labelChars_ = 0;
    locateLabelChars_ = 0;
    db::TableCursor& items = DataModules().DD_FLD;
    try {
        for (items.first(); !items.eof(); items.next())
            addItem();
    } catch (const AppError& error) {
        // Any item's failure aborts the build, and the message adds the catalogue mismatch text
        // and a blank line in front of the cause.
        throw AppError(MismatchMessage + QStringLiteral("\r\n\r\n") + error.message());
    }
}

void TEditTableForm::addItem()
{
    const db::TableCursor& items = DataModules().DD_FLD;
    const auto text = [&items](const QString& column) { return items.fieldByName(column)->asString(); };
    const QString field = text(catalogue::ItemIdentifier);
    const QString caption = text(catalogue::ItemName);
    const QString hint = text(ItemHint);
    // An item can be editable, locatable, both or neither. Only editable items are bound to a
    // field of the cursor.
    if (items.fieldByName(Editable)->asBoolean()) {
        // The data link would show nothing for a missing field; the catalogue is wrong then.
        cursor().fieldByName(field);
        QWidget* control =
            isMemoControl(text(ControlType))
                ? addMemoBox(field, caption, hint)
                : addEditBox(field, caption, static_cast<int>(items.fieldByName(ControlWidth)->asInteger()),
                             hint);
        const QString statement = text(ValueStatement).trimmed();
        if (!statement.isEmpty())
            holdPickList(control, statement, text(AssignList).trimmed());
    }
    if (items.fieldByName(Locatable)->asBoolean())
        addLocateBox(field, caption, hint);
}

QWidget* TEditTableForm::addEditBox(const QString& field, const QString& caption, int width,
                                    const QString& hint)
{
    auto* box = new ui::DbEdit(editPanel_);
    box->setDataSource(&Source_New);
    box->setDataField(field);
    box->setToolTip(hint);
    // The width comes from the item's ControlWidth through editBoxWidth, in units of the letter
    // 'W'. The height is the box's natural height.
    box->resize(editBoxWidth(width, letterWidth(this, 'W')), box->sizeHint().height());
    // Kept apart from the box because LayOut may stretch the box, while the flow must always start
    // from this width.
    editBoxWidths_ << box->width();
    editLabels_ << linkedLabel(caption, box, editPanel_);
    editBoxes_ << box;
    // One label column serves edit and memo boxes alike, so it is sized by the longest caption of
    // either kind.
    labelChars_ = std::max(labelChars_, longestLabelBytes({caption}));
    return box;
}

QWidget* TEditTableForm::addMemoBox(const QString& field, const QString& caption, const QString& hint)
{
    auto* memo = new ui::DbMemo(memoPanel_);
    memo->setDataSource(&Source_New);
    memo->setDataField(field);
    memo->setToolTip(hint);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->resize(MemoStartWidth, MemoStartHeight);
    memoLabels_ << linkedLabel(caption, memo, memoPanel_);
    memoBoxes_ << memo;
    labelChars_ = std::max(labelChars_, longestLabelBytes({caption}));
    return memo;
}

void TEditTableForm::addLocateBox(const QString& field, const QString& caption, const QString& hint)
{
    QLineEdit* box = FilterForm->addBox(caption, hint);
    box->resize(LocateBoxStartWidth, box->sizeHint().height());
    locateLabelChars_ = std::max(locateLabelChars_, longestLabelBytes({caption}));
    // Kept in step with FilterForm's boxes, so BtnSearchClick can pair each field with a typed
    // text by position.
    locateItems_ << field;
}

void TEditTableForm::holdPickList(QWidget* control, const QString& sql, const QString& assignList)
{
    lookupSql_ << sql;
    assignLists_ << assignList;
    // The tag is the list's size after appending, so the first pick list gets 1 and 0 keeps
    // meaning none. For example, the third statement gets tag 3 and is read back from
    // lookupSql_[2].
    tags_.insert(control, static_cast<int>(lookupSql_.size()));
}

void TEditTableForm::LayOut()
{
    const int letterM = letterWidth(this, 'M');
    QList<QSize> sizes;
    for (int k = 0; k < editBoxes_.size(); ++k)
        sizes << QSize(editBoxWidths_[k], editBoxes_[k]->height());
    const int editWidth = ScrollBox_Edit->viewport()->width();
    // Each label's column is labelChars_ letters 'M' wide. The rows wrap at the viewport's present
    // width, which is why a resize lays everything out again.
    const FlowLayoutResult flow = flowLayout(editWidth, labelChars_ * letterM, sizes);
    QRect used;
    for (int k = 0; k < flow.rows.size(); ++k) {
        editLabels_[k]->move(flow.rows[k].label);
        editBoxes_[k]->setGeometry(flow.rows[k].box);
        used |= flow.rows[k].box;
    }
    if (!editBoxes_.isEmpty())
        ScrollBox_Edit->setFixedHeight(flow.areaHeight);
    // A box wider than the area makes the area scroll sideways too.
    editPanel_->resize(std::max(editWidth, used.right() + 1), used.bottom() + 1 + 7);

    sizes.clear();
    for (const ui::DbMemo* memo : memoBoxes_)
        sizes << QSize(MemoStartWidth, memo->height());
    const int memoWidth = ScrollBox_Memo->viewport()->width();
    // The memo labels share the edit boxes' label column width.
    const auto memoRows = columnLayout(MemoAreaRows, memoWidth, labelChars_ * letterM, sizes);
    for (int k = 0; k < memoRows.size(); ++k) {
        memoLabels_[k]->move(memoRows[k].label);
        memoBoxes_[k]->setGeometry(memoRows[k].box);
    }
    // With no memo boxes the panel shrinks to zero height.
    memoPanel_->resize(memoWidth, memoRows.isEmpty() ? 0 : memoRows.last().box.bottom() + 8);

    if (!canLocate_)
        return;
    sizes.clear();
    for (const QLineEdit* box : FilterForm->boxes())
        sizes << QSize(LocateBoxStartWidth, box->height());
    const int locateLetterM = letterWidth(FilterForm, 'M');
    // The locate dialog is measured in its own font and at its own width.
    const auto locateRows =
        columnLayout(LocateDialogRows, FilterForm->width(), locateLabelChars_ * locateLetterM, sizes);
    for (int k = 0; k < locateRows.size(); ++k) {
        FilterForm->labels()[k]->move(locateRows[k].label);
        FilterForm->boxes()[k]->setGeometry(locateRows[k].box);
    }
    FilterForm->setFixedHeight(locateDialogHeight(static_cast<int>(locateRows.size())));
}

// While a record is being edited, only save and cancel work; otherwise append, copy-append, delete
// and locate do. The locate menu entry ignores canLocate_, but BtnSearchClick returns at once
// while the button is off. Delete also needs an open cursor with at least one record.
void TEditTableForm::updateActions()
{
    const bool editing = cursor().isEditing();
    BtnSave->setEnabled(editing);
    PMenu_Save->setEnabled(editing);
    BtnCancel->setEnabled(editing);
    PMenu_Cancel->setEnabled(editing);
    BtnSearch->setEnabled(canLocate_ && !editing);
    PMenu_Search->setEnabled(!editing);
    PMenu_ADD->setEnabled(canAppend_ && !editing);
    PMenu_ADDS->setEnabled(canAppend_ && !editing);
    PMenu_Delete->setEnabled(cursor().isActive() && !cursor().isEmpty() && !editing);
}

void TEditTableForm::showRecordCount()
{
    // A closed cursor shows 0 instead of asking it for a count.
    RecordCountPanel->setText(QStringLiteral("记录数：") +
                              QString::number(cursor().isActive() ? cursor().recordCount() : 0));
}

void ShowTableEditor(const QString& identifier, const QString& filter, bool allowAppend, bool useKeyOrder)
{
    // On the stack: an error from OpenTable leaves before runModal and frees the form, and a
    // closed modal run frees it on return.
    TEditTableForm form;
    form.OpenTable(identifier, filter, allowAppend, useKeyOrder);
    ui::prompter().runModal(form);
}

} // namespace dorvex
