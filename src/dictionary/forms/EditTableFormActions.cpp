#include "app/DataModules.h"
#include "dictionary/BeforeSaveRules.h"
#include "dictionary/CatalogueCaptions.h"
#include "dictionary/PickListAssignment.h"
#include "dictionary/forms/EditTableForm.h"
#include "platform/ui/FilterForm.h"
#include "platform/error/AppError.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbMemo.h"
#include "platform/ui/ErrorDisplay.h"
#include "platform/ui/Prompter.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

namespace dorvex {

namespace {

const QString AddAnotherQuestion = QStringLiteral("当前记录已保存，继续增加一条新的记录吗？");
const QString NotFoundMessage = QStringLiteral("没有找到满足搜索条件的记录，请检查！");
const QString DeleteQuestion = QStringLiteral("你确信要删除当前数据库记录？");
const QString UndoQuestion = QStringLiteral("你确信要取消对当前数据库记录的修改吗？");
const QString UnsavedQuestion = QStringLiteral("当前数据还没有保存，要保存该记录吗？");

void colourLabel(QLabel* label, Qt::GlobalColor colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

bool isEnter(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

void TEditTableForm::EditBoxEnter(ui::DbEdit* box)
{
    for (QLabel* label : editLabels_)
        colourLabel(label, Qt::black);
    const auto position = editBoxes_.indexOf(box);
    if (position >= 0)
        colourLabel(editLabels_[position], Qt::red);
    // Selected before the focus may go on to the pick list: selecting later would show the
    // box's caret again beside the list's focus.
    box->selectAll();
    const int tag = pickListTag(box);
    if (tag > 0) {
        BMADOQuery.close();
        BMADOQuery.setConnection(&DataModules().UserADOConnection);
        BMADOQuery.setSql(lookupSql_[tag - 1]);
        BMADOQuery.open();
        ApplyOriginCaptions(BMADOQuery);
        BmDBGrid->fitColumns();
        activeEdit_ = static_cast<int>(position);
        activeTag_ = tag;
        // The list stands on the box's value; on its first row for an empty box or a value it
        // does not hold.
        const QString current = box->text();
        if (current.isEmpty() || BMADOQuery.fieldCount() == 0 ||
            !BMADOQuery.locate(BMADOQuery.field(0)->name(), {current}))
            BMADOQuery.first();
        BmDBGrid->setFocus();
    }
}

void TEditTableForm::PickListChoose()
{
    if (!BMADOQuery.isActive() || activeTag_ <= 0)
        return;
    db::TableCursor& record = cursor();
    if (!record.isEditing() && !record.isEmpty())
        record.edit();
    for (const PickListTarget& target :
         pickListTargets(assignLists_[activeTag_ - 1], BMADOQuery.fieldCount()))
        record.fieldByName(target.field)->setValue(BMADOQuery.field(target.column)->asString());
    moveFocusAfterPickList();
}

void TEditTableForm::moveFocusAfterPickList()
{
    const int next = activeEdit_ + 1;
    if (next > 0 && next < editBoxes_.size())
        editBoxes_[next]->setFocus();
    else if (!ScrollBox_Memo->isHidden() && !memoBoxes_.isEmpty())
        memoBoxes_.front()->setFocus();
    else if (BtnSave->isEnabled()) {
        BtnSave->setFocus();
        // After the grid's key handling has ended, as a key press on the button would.
        QMetaObject::invokeMethod(this, &TEditTableForm::BtnSaveClick, Qt::QueuedConnection);
    }
}

void TEditTableForm::ClosePickList()
{
    BMADOQuery.close();
}

void TEditTableForm::postRecord()
{
    // What the focused box holds counts, and the table's rules see it.
    for (ui::DbEdit* box : editBoxes_)
        if (box->dataLink().isModified())
            box->dataLink().updateRecord();
    for (ui::DbMemo* memo : memoBoxes_)
        if (memo->dataLink().isModified())
            memo->dataLink().updateRecord();
    db::TableCursor& record = cursor();
    ApplyBeforeSaveRule(record.tableName(), record);
    record.post();
}

void TEditTableForm::BtnSaveClick()
{
    if (cursor().isEditing())
        postRecord();
    if (ui::prompter().confirmOkCancel(AddAnotherQuestion))
        Append();
    else
        DBGrid1->setFocus();
}

void TEditTableForm::focusFirstEditBox()
{
    if (!editBoxes_.isEmpty())
        editBoxes_.front()->setFocus();
}

// The new record first, then the first box: entering it opens its pick list on the new
// record's value, not on the one before.
void TEditTableForm::Append()
{
    cursor().append();
    focusFirstEditBox();
}

void TEditTableForm::CopyAppend()
{
    db::TableCursor& record = cursor();
    QStringList values;
    for (int index = 0; index < record.fieldCount(); ++index)
        values << record.field(index)->asString();
    record.append();
    for (int index = 0; index < values.size(); ++index)
        record.field(index)->setValue(values[index]);
    focusFirstEditBox();
}

void TEditTableForm::Delete()
{
    if (ui::prompter().confirmDelete(DeleteQuestion))
        cursor().deleteRecord();
}

void TEditTableForm::BtnCancelClick()
{
    if (!cursor().isEditing())
        return;
    if (ui::prompter().confirmOkCancel(UndoQuestion))
        cursor().cancel();
    focusFirstEditBox();
}

void TEditTableForm::BtnSearchClick()
{
    if (!BtnSearch->isEnabled())
        return;
    if (ui::prompter().runModal(*FilterForm) == QDialog::Accepted) {
        // Empty boxes match anything; with all of them empty nothing was asked for.
        const LocateCriteria criteria = locateCriteria(locateItems_, FilterForm->texts());
        if (!criteria.fields.isEmpty() &&
            !cursor().locate(criteria.fields.join(QLatin1Char(';')), criteria.values))
            ui::prompter().information(NotFoundMessage);
    }
    focusFirstEditBox();
}

bool TEditTableForm::FormCloseQuery()
{
    if (cursor().isActive() && cursor().isEditing()) {
        if (ui::prompter().confirmOkCancel(UnsavedQuestion)) {
            try {
                postRecord();
            } catch (const std::exception& error) {
                // The close is refused here, so the error is shown here too.
                ui::showError(error);
                return false;
            }
        } else {
            cursor().cancel();
        }
    }
    ClosePickList();
    return true;
}

void TEditTableForm::reject()
{
    if (FormCloseQuery())
        QDialog::reject();
}

void TEditTableForm::keyPressEvent(QKeyEvent* event)
{
    // Esc undoes an edit first (handleWindowKey takes it then); with nothing to undo it closes the
    // window, as Esc does everywhere.
    QDialog::keyPressEvent(event);
}

bool TEditTableForm::handleWindowKey(QKeyEvent* event)
{
    const auto modifiers = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const auto run = [](QAction* entry) {
        if (!entry->isEnabled())
            return false;
        entry->trigger();
        return true;
    };
    switch (event->key()) {
    case Qt::Key_Escape:
        return modifiers == Qt::NoModifier && BtnCancel->isEnabled() && (BtnCancelClick(), true);
    case Qt::Key_Insert:
        if (modifiers == Qt::NoModifier)
            return run(PMenu_ADD);
        return modifiers == Qt::ShiftModifier && run(PMenu_ADDS);
    case Qt::Key_Delete:
        return modifiers == Qt::ControlModifier && run(PMenu_Delete);
    case Qt::Key_F2:
        return modifiers == Qt::NoModifier && BtnSave->isEnabled() && (BtnSaveClick(), true);
    case Qt::Key_F12:
        return modifiers == Qt::NoModifier && BtnSearch->isEnabled() && (BtnSearchClick(), true);
    default:
        return false;
    }
}

bool TEditTableForm::handleEditBoxKey(ui::DbEdit* box, QKeyEvent* event)
{
    const auto position = editBoxes_.indexOf(box);
    if (isEnter(event)) {
        if (position == editBoxes_.size() - 1)
            BtnSaveClick();
        else
            editBoxes_[position + 1]->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (event->key() == Qt::Key_Up && position > 0) {
        editBoxes_[position - 1]->setFocus(Qt::BacktabFocusReason);
        return true;
    }
    return false;
}

bool TEditTableForm::eventFilter(QObject* watched, QEvent* event)
{
    const auto* widget = qobject_cast<QWidget*>(watched);
    const bool inThisWindow = widget && widget->window() == this;
    if (inThisWindow && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (handleWindowKey(key))
            return true;
        if (auto* box = qobject_cast<ui::DbEdit*>(watched); box && editBoxes_.contains(box))
            return handleEditBoxKey(box, key);
        if (watched == BmDBGrid && isEnter(key)) {
            PickListChoose();
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::Resize && (watched == ScrollBox_Edit->viewport() ||
                                            watched == ScrollBox_Memo->viewport() || watched == FilterForm)) {
        // The rows wrap at the area's present width.
        LayOut();
    } else if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        // Coming back from another window (a message box, the pop-up menu) is no entering or
        // leaving: the pick list stays as it was.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        if (event->type() == QEvent::FocusOut && watched == BmDBGrid)
            ClosePickList();
        else if (auto* box = qobject_cast<ui::DbEdit*>(watched);
                 event->type() == QEvent::FocusIn && box && editBoxes_.contains(box) && !boxTakesFocus_) {
            // The box takes the focus first and only then is entered, which may hand the focus on
            // to its pick list: the other way round the box would start its caret afterwards and
            // show it beside the list's focus.
            boxTakesFocus_ = true;
            QCoreApplication::sendEvent(box, event);
            boxTakesFocus_ = false;
            // Focus changes happen inside Qt's own code: a failing pick list is shown afterwards.
            ui::runShowingErrorsLater([this, box] { EditBoxEnter(box); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace dorvex
