/*
 * Base dialog for the catalogue record editors. Subclasses add labelled controls bound to one data
 * source row by row, then call finishRows to name the box focused on add and the box whose Enter
 * saves. The push buttons and the navigator all act on the data set of source_. updateButtons
 * follows the source's stateChanged and dataSetChanged signals to enable them. Closing goes
 * through reject, which runs FormCloseQuery, and stopListening cuts both signal connections on
 * close and in the destructor.
 */
#include "dictionary/forms/CatalogueEditorDialog.h"

#include "platform/db/DataSource.h"
#include "platform/ui/DbCheckBox.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbMemo.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/EnterAsTab.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/ShowingErrors.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dorvex {

namespace {

// Prompts asked by LastBoxEnter and by FormCloseQuery.
const QString AddAnother = QStringLiteral("当前记录已保存，继续增加一条新的记录吗？");
const QString SaveChanges = QStringLiteral("当前记录修改后还没有存盘，要保存吗？");

} // namespace

CatalogueEditorDialog::CatalogueEditorDialog(const QString& caption, db::DataSource& source, QWidget* parent)
    : QDialog(parent), Navigator(new ui::DbNavigator(this)),
      BtnAdd(new QPushButton(QStringLiteral("增加"), this)),
      BtnDelete(new QPushButton(QStringLiteral("删除"), this)),
      BtnSave(new QPushButton(QStringLiteral("保存"), this)),
      BtnCancel(new QPushButton(QStringLiteral("取消"), this)), source_(source), rows_(new QGridLayout),
      enterAsTab_(new ui::EnterAsTab(this))
{
    setWindowTitle(caption);
    // Together with SetFixedSize below, the dialog takes the size of its rows and cannot be
    // resized.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    Navigator->setVisibleButtons(ui::DbNavigator::Button::First | ui::DbNavigator::Button::Prior |
                                 ui::DbNavigator::Button::Next | ui::DbNavigator::Button::Last);
    Navigator->setDataSource(&source_);
    // Without auto-default, Enter in a box does not click a push button and is left to EnterAsTab.
    for (QPushButton* button : {BtnAdd, BtnDelete, BtnSave, BtnCancel})
        button->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Navigator);
    buttons->addStretch();
    for (QPushButton* button : {BtnAdd, BtnDelete, BtnSave, BtnCancel})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(rows_);
    layout->addLayout(buttons);

    connect(BtnAdd, &QPushButton::clicked, this,
            ui::showingErrors(this, &CatalogueEditorDialog::BtnAddClick));
    connect(BtnDelete, &QPushButton::clicked, this,
            ui::showingErrors(this, &CatalogueEditorDialog::BtnDeleteClick));
    connect(BtnSave, &QPushButton::clicked, this,
            ui::showingErrors(this, &CatalogueEditorDialog::BtnSaveClick));
    connect(BtnCancel, &QPushButton::clicked, this,
            ui::showingErrors(this, &CatalogueEditorDialog::BtnCancelClick));
    // The handle is kept so that stopListening can cut exactly this connection later.
    listening_ =
        connect(&source_, &db::DataSource::stateChanged, this, &CatalogueEditorDialog::updateButtons);
    // A delete leaves the state as it was but may take the last record.
    connect(&source_, &db::DataSource::dataSetChanged, this, &CatalogueEditorDialog::updateButtons);
}

CatalogueEditorDialog::~CatalogueEditorDialog()
{
    // source_ is held by reference and not owned by the dialog, so its signals are cut before the
    // buttons go.
    stopListening();
}

db::DataSet& CatalogueEditorDialog::dataSet() const
{
    return *source_.dataSet();
}

// Each add method creates the control with the dialog as parent, binds it to source_ and `field`,
// and puts it with its label in a new row below the existing ones.
ui::DbEdit* CatalogueEditorDialog::addEdit(const QString& label, const QString& field)
{
    auto* edit = new ui::DbEdit(this);
    edit->setDataSource(&source_);
    edit->setDataField(field);
    addRow(label, edit);
    return edit;
}

ui::DbComboBox* CatalogueEditorDialog::addCombo(const QString& label, const QString& field,
                                                const QStringList& items, bool pickOnly)
{
    auto* combo = new ui::DbComboBox(this);
    combo->setPickOnly(pickOnly);
    combo->addItems(items);
    combo->setDataSource(&source_);
    combo->setDataField(field);
    addRow(label, combo);
    return combo;
}

ui::DbCheckBox* CatalogueEditorDialog::addCheck(const QString& label, const QString& field)
{
    auto* check = new ui::DbCheckBox(this);
    check->setDataSource(&source_);
    check->setDataField(field);
    addRow(label, check);
    return check;
}

ui::DbMemo* CatalogueEditorDialog::addMemo(const QString& label, const QString& field)
{
    auto* memo = new ui::DbMemo(this);
    memo->setDataSource(&source_);
    memo->setDataField(field);
    // The scroll bar is always on, so the memo's width does not change as its text grows.
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    addRow(label, memo);
    return memo;
}

void CatalogueEditorDialog::addRow(const QString& label, QWidget* control)
{
    const int row = rows_->rowCount();
    rows_->addWidget(new QLabel(label, this), row, 0);
    rows_->addWidget(control, row, 1);
}

void CatalogueEditorDialog::editThroughNavigator(const QString& deleteQuestion)
{
    Navigator->setVisibleButtons(ui::DbNavigator::AllButtons);
    Navigator->setDeleteConfirmation(deleteQuestion);
    for (QPushButton* button : {BtnAdd, BtnDelete, BtnSave, BtnCancel})
        button->hide();
}

void CatalogueEditorDialog::finishRows(QWidget* identifierBox, ui::DbEdit* lastBox)
{
    identifierBox_ = identifierBox;
    // Enter in the last box runs LastBoxEnter instead of moving the focus on.
    enterAsTab_->setAction(lastBox, [this] { LastBoxEnter(); });
}

void CatalogueEditorDialog::save()
{
    // When the record is not being edited there is nothing to post.
    if (dataSet().isEditing())
        dataSet().post();
}

void CatalogueEditorDialog::BtnAddClick()
{
    // finishRows must have run before this, or identifierBox_ is still null. The focus moves
    // before the append, so typing starts in the identifier box.
    identifierBox_->setFocus();
    dataSet().append();
}

void CatalogueEditorDialog::BtnDeleteClick()
{
    // An empty data set, or confirmDelete returning false, leaves everything as it was.
    if (dataSet().isEmpty() || !confirmDelete())
        return;
    dataSet().deleteRecord();
}

void CatalogueEditorDialog::BtnSaveClick()
{
    save();
}

void CatalogueEditorDialog::BtnCancelClick()
{
    if (dataSet().isEditing())
        dataSet().cancel();
}

void CatalogueEditorDialog::LastBoxEnter()
{
    // A save that throws ends the handler here, so no new record is offered.
    if (dataSet().isEditing())
        save();
    if (ui::prompter().confirmOkCancel(AddAnother))
        BtnAddClick();
}

void CatalogueEditorDialog::FormCloseQuery()
{
    if (!dataSet().isEditing())
        return;
    // An exception thrown by save propagates out of this method, and reject catches it.
    if (ui::prompter().confirmOkCancel(SaveChanges))
        save();
    else
        dataSet().cancel();
}

void CatalogueEditorDialog::reject()
{
    // A save that fails keeps the window open on the typed values, rather than leaving the
    // record in editing behind a closed window.
    try {
        FormCloseQuery();
    } catch (...) {
        ui::showError(std::current_exception());
        return;
    }
    // Listening stops before the close, so no signal reaches updateButtons once the dialog is
    // closed.
    stopListening();
    QDialog::reject();
}

void CatalogueEditorDialog::updateButtons()
{
    const bool editing = dataSet().isEditing();
    // Example: browsing a set with rows enables add and delete only, while editing enables save
    // and cancel only.
    BtnDelete->setEnabled(!editing && !dataSet().isEmpty());
    BtnAdd->setEnabled(!editing);
    BtnSave->setEnabled(editing);
    BtnCancel->setEnabled(editing);
}

void CatalogueEditorDialog::stopListening()
{
    disconnect(listening_);
    // The dataSetChanged connection was not kept as a handle, so it is cut by sender, signal and
    // receiver instead.
    disconnect(&source_, &db::DataSource::dataSetChanged, this, nullptr);
}

} // namespace dorvex
