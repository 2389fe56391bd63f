/*
 * Base dialog for one stall's bills, with the work delegated to a BillBook and the differences
 * between receipts and invoices given by a BillFormSetup. The constructor lays out the stall bar,
 * tool bar, header, a panel grid of lines and the signatories. It routes every button through
 * showingErrors and calls updateButtons on every state, data or active change of the bill and line
 * sources. Enter is handled through EnterAsTab. In the number box it saves the bill and moves to a
 * line's drop-down. In the line-end box it saves the line and moves on. Subclasses supply billPage
 * and may react to choiceMade.
 */
#include "market/forms/BillForm.h"

#include "market/forms/MoneyEdit.h"
#include "market/forms/SignatoryDlg.h"
#include "platform/db/Field.h"
#include "platform/error/AppError.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/DbPanelGrid.h"
#include "platform/ui/EnterAsTab.h"
#include "platform/ui/UnsavedWork.h"
#include "platform/ui/ErrorDisplay.h"
#include "platform/ui/PrintWindows.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/ShowingErrors.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace dorvex {

namespace {

// Four line panels are visible at once on the line grid.
constexpr int VisibleLines = 4;

// These boxes are display only, and NoFocus keeps them out of Tab and click focus.
QLineEdit* readOnlyBox(const QString& text, QWidget* parent)
{
    auto* box = new QLineEdit(text, parent);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

// Not auto-default, so a button does not become the dialog's default, and Enter pressed elsewhere
// in the form does not click whichever button last had focus.
QPushButton* barButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setAutoDefault(false);
    return button;
}

// Ctrl+Break, the key that abandons a line (a keyboard without Break sends Cancel).
bool isBreak(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Cancel ||
           (key.key() == Qt::Key_Pause && key.modifiers().testFlag(Qt::ControlModifier));
}

} // namespace

// The stall boxes read the parameter book, not book_. book_ is declared after those members, so
// the move into it happens only after they are built.
TBillForm::TBillForm(std::unique_ptr<market::BillBook> book, BillFormSetup setup, QWidget* parent)
    : QDialog(parent), AreaEdit(readOnlyBox(book->stall().area, this)),
      StallEdit(readOnlyBox(book->stall().number, this)), OwnerEdit(readOnlyBox(book->stall().owner, this)),
      BtnNewBill(barButton(QStringLiteral("增加票据"), this)), BtnSaveBill(barButton(QStringLiteral("保存数据"), this)),
      Navigator(new ui::DbNavigator(this)), BtnDeleteBill(new QToolButton(this)),
      BtnSettings(barButton(QStringLiteral("参数设置"), this)), NumberEdit(new ui::DbEdit(this)),
      BtnAdd(barButton(QStringLiteral("增加"), this)), BtnDelete(barButton(QStringLiteral("删除"), this)),
      BtnCancel(barButton(QStringLiteral("取消"), this)), BtnSave(barButton(QStringLiteral("保存"), this)),
      BtnPreview(barButton(QStringLiteral("预览票据"), this)), BtnPrint(barButton(QStringLiteral("打印票据"), this)),
      BtnExit(barButton(QStringLiteral("退出"), this)), book_(std::move(book)), setup_(std::move(setup)),
      enterAsTab_(new ui::EnterAsTab(this))
{
    setWindowTitle(setup_.title);

    auto* stallBar = new QHBoxLayout;
    for (const auto& [caption, box] : {std::pair{QStringLiteral("管区："), AreaEdit},
                                       std::pair{QStringLiteral("摊位编号："), StallEdit},
                                       std::pair{QStringLiteral("业主姓名："), OwnerEdit}}) {
        stallBar->addWidget(new QLabel(caption, this));
        stallBar->addWidget(box, 1);
    }

    // The navigator only moves and cancels. Adding, saving and deleting bills go through the book
    // via BtnNewBill, BtnSaveBill and BtnDeleteBill.
    Navigator->setDataSource(&book_->billSource());
    using B = ui::DbNavigator::Button;
    Navigator->setVisibleButtons(B::First | B::Prior | B::Next | B::Last | B::Cancel);
    BtnDeleteBill->setIcon(QIcon(QStringLiteral(":/icons/delete.png")));
    BtnDeleteBill->setToolTip(QStringLiteral("删除票据"));
    auto* toolBar = new QHBoxLayout;
    toolBar->addWidget(BtnNewBill);
    toolBar->addWidget(BtnSaveBill);
    toolBar->addSpacing(12);
    toolBar->addWidget(Navigator);
    toolBar->addWidget(BtnDeleteBill);
    toolBar->addSpacing(12);
    toolBar->addWidget(BtnSettings);
    toolBar->addStretch();

    auto* bottomBar = new QHBoxLayout;
    bottomBar->addStretch();
    for (QPushButton* button : {BtnAdd, BtnDelete, BtnCancel, BtnSave, BtnPreview, BtnPrint, BtnExit})
        bottomBar->addWidget(button);

    // Top to bottom: stall, tool bar, header, lines (taking any extra height), signatories,
    // buttons.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(stallBar);
    layout->addLayout(toolBar);
    layout->addWidget(buildHeader());
    layout->addWidget(buildLines(), 1);
    layout->addWidget(buildSignatories());
    layout->addLayout(bottomBar);

    // Enter runs in an event filter inside Qt's key dispatch: its errors stop here, like a click's.
    enterAsTab_->setAction(NumberEdit, ui::showingErrors([this] { NumberEditEnter(); }));

    connect(BtnNewBill, &QPushButton::clicked, this, ui::showingErrors(this, &TBillForm::BtnNewBillClick));
    connect(BtnSaveBill, &QPushButton::clicked, this, ui::showingErrors(this, &TBillForm::BtnSaveBillClick));
    connect(BtnDeleteBill, &QToolButton::clicked, this,
            ui::showingErrors(this, &TBillForm::BtnDeleteBillClick));
    connect(BtnSettings, &QPushButton::clicked, this, ui::showingErrors(this, &TBillForm::BtnSettingsClick));
    connect(BtnAdd, &QPushButton::clicked, this, ui::showingErrors(this, &TBillForm::BtnAddClick));
    connect(BtnDelete, &QPushButton::clicked, this, ui::showingErrors(this, &TBillForm::BtnDeleteClick));
    connect(BtnCancel, &QPushButton::clicked, this, ui::showingErrors(this, &TBillForm::BtnCancelClick));
    connect(BtnSave, &QPushButton::clicked, this, ui::showingErrors(this, &TBillForm::BtnSaveClick));
    connect(BtnPreview, &QPushButton::clicked, this, ui::showingErrors(this, &TBillForm::BtnPreviewClick));
    connect(BtnPrint, &QPushButton::clicked, this, ui::showingErrors(this, &TBillForm::BtnPrintClick));
    connect(BtnExit, &QPushButton::clicked, this, ui::showingErrors(this, &TBillForm::reject));

    // Every state, data or active change of either source recomputes which buttons are enabled.
    for (db::DataSource* source : {&book_->billSource(), &book_->lineSource()}) {
        connect(source, &db::DataSource::stateChanged, this, &TBillForm::updateButtons);
        connect(source, &db::DataSource::dataSetChanged, this, &TBillForm::updateButtons);
        connect(source, &db::DataSource::activeChanged, this, &TBillForm::updateButtons);
    }
    updateButtons();
    resize(900, 560);
    // This runs last, because the line grid's panels and the header and signatory boxes must
    // already exist to be put in the chain.
    followScreenInTabOrder();
}

void TBillForm::followScreenInTabOrder()
{
    // Created in another order than shown: Tab goes as the eye does, the bar, the number, the
    // lines, then the buttons below them.
    QList<QWidget*> chain;
    // Every Tab-reachable descendant of an area is collected, in findChildren order.
    const auto add = [this, &chain](QWidget* area) {
        // A drop-down's list is a window of its own, not a stop of this one.
        for (QWidget* control : area->findChildren<QWidget*>())
            if ((control->focusPolicy() & Qt::TabFocus) && control->window() == this)
                chain.append(control);
    };
    // The cast gives the braced list a single element type.
    for (QWidget* control : {static_cast<QWidget*>(BtnNewBill), static_cast<QWidget*>(BtnSaveBill)})
        chain.append(control);
    add(Navigator);
    chain << BtnDeleteBill << BtnSettings << NumberEdit;
    add(LineGrid);
    chain << BtnAdd << BtnDelete << BtnCancel << BtnSave << BtnPreview << BtnPrint << BtnExit;
    // Linking each neighbour pair sets the whole order: for [A, B, C] it calls setTabOrder(A, B)
    // and then setTabOrder(B, C).
    for (qsizetype k = 1; k < chain.size(); ++k)
        setTabOrder(chain[k - 1], chain[k]);
}

TBillForm::~TBillForm() = default;

QWidget* TBillForm::buildHeader()
{
    auto* header = new QWidget(this);
    auto* grid = new QHBoxLayout(header);
    grid->setContentsMargins(0, 0, 0, 0);
    // The first header entry is bound to NumberEdit, which the constructor made. Each later entry
    // gets a new read-only box that only a click can focus, collected in HeaderEdits.
    for (qsizetype i = 0; i < setup_.header.size(); ++i) {
        const auto& [caption, field] = setup_.header[i];
        ui::DbEdit* box = i == 0 ? NumberEdit : new ui::DbEdit(header);
        box->setObjectName(field);
        box->setDataSource(&book_->billSource());
        box->setDataField(field);
        if (i > 0) {
            box->setReadOnly(true);
            box->setFocusPolicy(Qt::ClickFocus);
            HeaderEdits.append(box);
        }
        grid->addWidget(new QLabel(caption, header));
        grid->addWidget(box, 1);
    }
    return header;
}

QWidget* TBillForm::buildLines()
{
    auto* lines = new QWidget(this);
    auto* captions = new QHBoxLayout;
    captions->setContentsMargins(2, 0, 2, 0);
    for (const BillLineColumn& column : setup_.lineColumns) {
        auto* label = new QLabel(column.caption, lines);
        label->setFixedWidth(column.width);
        label->setAlignment(Qt::AlignCenter);
        captions->addWidget(label);
    }
    captions->addStretch();
    // The drop-down choices are read from the book once here and put into every panel's drop-down.
    const QStringList choices = book_->choiceNames();
    // The factory builds one panel's row: one control per setup_.lineColumns entry, each bound to
    // that panel's source, in the same order and widths as the captions above it.
    LineGrid = new ui::DbPanelGrid(
        &book_->lineSource(), VisibleLines,
        [this, &choices](QWidget* panel, db::DataSource* source) {
            auto* row = new QHBoxLayout(panel);
            row->setContentsMargins(2, 2, 2, 2);
            for (const BillLineColumn& column : setup_.lineColumns) {
                QWidget* control = nullptr;
                if (column.kind == BillLineColumn::Kind::Choice) {
                    auto* box = new ui::DbComboBox(panel);
                    // Pick-only, so the line's value can only be one of the listed choices.
                    box->setPickOnly(true);
                    box->addItems(choices);
                    box->setDataSource(source);
                    box->setDataField(column.field);
                    // activated fires on the user's pick, so choiceMade is not called when the box
                    // is filled from the data.
                    connect(box, &QComboBox::activated, this,
                            ui::showingErrors([this, box] { choiceMade(box->currentText()); }));
                    control = box;
                } else if (column.kind == BillLineColumn::Kind::Money) {
                    auto* box = new market::MoneyEdit(panel);
                    box->setDataSource(source);
                    box->setDataField(column.field);
                    box->setReadOnly(column.readOnly);
                    control = box;
                } else {
                    auto* box = new ui::DbEdit(panel);
                    box->setDataSource(source);
                    box->setDataField(column.field);
                    box->setReadOnly(column.readOnly);
                    control = box;
                }
                // Read-only columns take focus only by click, so Tab skips them.
                if (column.readOnly)
                    control->setFocusPolicy(Qt::ClickFocus);
                // The field name becomes the object name, which is how lineControl finds the
                // control.
                control->setObjectName(column.field);
                control->setFixedWidth(column.width);
                row->addWidget(control);
                // Enter in the setup's lineEndField saves the line through lineEndEnter.
                if (column.field == setup_.lineEndField)
                    enterAsTab_->setAction(control, ui::showingErrors([this] { lineEndEnter(); }));
            }
            row->addStretch();
        },
        lines);
    auto* layout = new QVBoxLayout(lines);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(captions);
    layout->addWidget(LineGrid, 1);
    return lines;
}

QWidget* TBillForm::buildSignatories()
{
    auto* signatories = new QWidget(this);
    auto* row = new QHBoxLayout(signatories);
    row->setContentsMargins(0, 0, 0, 0);
    // Each signatory's Enter moves focus to the next one: with A, B and C, Enter in A goes to B
    // and Enter in B goes to C. The last box gets no Enter action.
    for (const auto& [caption, field] : setup_.signatories) {
        auto* box = new ui::DbEdit(signatories);
        box->setObjectName(field);
        box->setDataSource(&book_->billSource());
        box->setDataField(field);
        // Kept out of the Tab order: the clerk reaches them by mouse, then Enter walks along them.
        box->setFocusPolicy(Qt::ClickFocus);
        row->addWidget(new QLabel(caption, signatories));
        row->addWidget(box, 1);
        if (!SignatoryEdits.isEmpty()) {
            ui::DbEdit* previous = SignatoryEdits.back();
            enterAsTab_->setAction(previous,
                                   ui::showingErrors([box] { box->setFocus(Qt::OtherFocusReason); }));
        }
        SignatoryEdits.append(box);
    }
    return signatories;
}

ui::DbComboBox* TBillForm::currentChoice() const
{
    // A negative current panel means no current line, and panel 0 is used instead. The result is
    // null if that panel has no drop-down.
    const int panel = std::max(LineGrid->currentPanel(), 0);
    return LineGrid->panel(panel)->findChild<ui::DbComboBox*>();
}

QWidget* TBillForm::lineControl(int panel, const QString& field) const
{
    return LineGrid->panel(panel)->findChild<QWidget*>(field);
}

void TBillForm::updateButtons()
{
    market::BillBook& book = *book_;
    // Header editing and line editing each switch their own button pair, so only one of 增加票据 and
    // 保存数据 is enabled at a time, and likewise 增加 against 取消 and 保存.
    const bool header = book.headerEditing();
    const bool line = book.lineEditing();
    const bool hasBills = book.bills().isActive() && !book.bills().isEmpty();
    BtnNewBill->setEnabled(!header);
    BtnSaveBill->setEnabled(header);
    // The number can be typed only while a new bill is being edited.
    NumberEdit->setReadOnly(!book.newBillEditing());
    BtnDeleteBill->setEnabled(!header && hasBills);
    BtnAdd->setEnabled(!line);
    // 删除 needs at least one line in an active line set, whatever the editing state.
    BtnDelete->setEnabled(book.lines().isActive() && book.lines().recordCount() > 0);
    BtnCancel->setEnabled(line);
    BtnSave->setEnabled(line);
    // Lines belong to a saved bill: while a new one waits for its number they cannot be touched.
    LineGrid->setEnabled(hasBills && !book.newBillEditing());
}

void TBillForm::BtnNewBillClick()
{
    book_->newBill();
    NumberEdit->setFocus(Qt::OtherFocusReason);
}

void TBillForm::BtnSaveBillClick()
{
    book_->saveBill();
}

void TBillForm::BtnDeleteBillClick()
{
    // A new bill that was never saved is just cancelled, without asking.
    if (book_->newBillEditing()) {
        book_->bills().cancel();
        return;
    }
    const QString number = book_->currentNumber();
    // A saved bill is deleted with all its lines, but only after the clerk confirms. Declining
    // leaves everything as it was.
    if (!ui::prompter().confirmDelete(
            QStringLiteral("确定要删除票据“%1”和它的全部明细吗？").arg(number)))
        return;
    book_->deleteBill();
}

void TBillForm::BtnSettingsClick()
{
    // The settings dialog is built for this window's mode and run modally. It is destroyed on
    // return.
    TSignatoryDlg settings(setup_.mode, this);
    ui::prompter().runModal(settings);
}

void TBillForm::NumberEditEnter()
{
    // If saveBill throws, nothing below runs, and focus stays in the number box.
    book_->saveBill();
    // A bill without lines gets a line to choose into; left without a choice it is dropped.
    if (!book_->bills().isEmpty() && book_->lines().isEmpty() && !book_->lineEditing())
        book_->newLine();
    // Focus goes to the drop-down of the current line's panel, or of the first panel when there is
    // no current line.
    if (ui::DbComboBox* choice = currentChoice())
        choice->setFocus(Qt::OtherFocusReason);
}

void TBillForm::BtnAddClick()
{
    // The new line's drop-down gets focus, so the clerk can pick straight away.
    book_->newLine();
    if (ui::DbComboBox* choice = currentChoice())
        choice->setFocus(Qt::OtherFocusReason);
}

void TBillForm::BtnDeleteClick()
{
    book_->deleteLine();
}

void TBillForm::BtnCancelClick()
{
    book_->cancelLine();
}

void TBillForm::BtnSaveClick()
{
    book_->saveLine();
}

// The base version ignores the choice. Subclasses override it to react once the line holds the
// picked value.
void TBillForm::choiceMade(const QString&) {}

void TBillForm::lineEndEnter()
{
    book_->saveLine();
    // On to the next line's first box; after the last line to 增加 (Enter there adds one), and
    // when the bill is full to 预览票据.
    db::DataSet& lines = book_->lines();
    // While recNo is below recordCount, the cursor steps to the next line and its drop-down takes
    // focus. Otherwise focus goes to 增加 if the book has room for another line, else to 预览票据.
    if (lines.recNo() < lines.recordCount()) {
        lines.next();
        if (ui::DbComboBox* choice = currentChoice()) {
            choice->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    (book_->hasRoomForLine() ? BtnAdd : BtnPreview)->setFocus(Qt::OtherFocusReason);
}

QString TBillForm::printTitle() const
{
    // The printout title is the form name followed by the bill number, for example 收款收据 followed
    // by the number.
    return setup_.formName + book_->currentNumber();
}

market::BillPage TBillForm::composePage()
{
    // Every pending edit is saved first. If the current number is still empty afterwards, the
    // AppError thrown here is reported by the button's showingErrors wrapper.
    book_->saveAll();
    if (book_->currentNumber().isEmpty())
        throw AppError(QStringLiteral("没有可打印的票据，请先增加票据。"));
    return billPage();
}

void TBillForm::BtnPreviewClick()
{
    const market::BillPage page = composePage();
    // Preview and print build the same page and title, and differ only in where the job goes.
    ui::previewPrintJob(page.printJob(printTitle()));
}

void TBillForm::BtnPrintClick()
{
    const market::BillPage page = composePage();
    ui::printWithNotice(page.printJob(printTitle()));
}

bool TBillForm::FormCloseQuery()
{
    // The callbacks tell mayCloseWindow whether there is unsaved work, how to save it and how to
    // drop it. The answer decides whether the window may close.
    return ui::mayCloseWindow(
        *this, QStringLiteral("票据还没有保存，要保存吗？"), [this] { return book_->hasUnsavedWork(); },
        [this] { book_->saveAll(); }, [this] { book_->discardAll(); });
}

void TBillForm::reject()
{
    // 退出 and Escape both call reject, so both pass FormCloseQuery. If it refuses, the dialog stays
    // open.
    if (FormCloseQuery())
        QDialog::reject();
}

void TBillForm::keyPressEvent(QKeyEvent* event)
{
    // Break abandons the current line only when focus is inside the line grid, and then sends
    // focus to 增加. Everywhere else the key goes to QDialog's own handling.
    if (isBreak(*event) && LineGrid->isAncestorOf(focusWidget())) {
        book_->cancelLine();
        BtnAdd->setFocus(Qt::OtherFocusReason);
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace dorvex
