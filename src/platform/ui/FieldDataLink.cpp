#include "platform/ui/FieldDataLink.h"

#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/ui/ErrorDisplay.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace dorvex::ui {

FieldDataLink::FieldDataLink(QWidget* control, Control access)
    : QObject(control), control_(control), access_(std::move(access))
{
    control->installEventFilter(this);
}

void FieldDataLink::setDataSource(db::DataSource* source)
{
    if (source == source_)
        return;
    for (const auto& connection : std::as_const(sourceConnections_))
        disconnect(connection);
    sourceConnections_.clear();
    source_ = source;
    connectSource();
    reload();
}

void FieldDataLink::connectSource()
{
    if (!source_)
        return;
    const auto recordChanged = [this] {
        if (!startingEdit_)
            reload();
    };
    sourceConnections_ << connect(source_, &db::DataSource::dataSetChanged, this, recordChanged)
                       << connect(source_, &db::DataSource::activeChanged, this, recordChanged)
                       << connect(source_, &db::DataSource::stateChanged, this,
                                  &FieldDataLink::refreshReadOnly)
                       << connect(source_, &db::DataSource::fieldChanged, this,
                                  [this, recordChanged](db::Field* changed) {
                                      if (changed == field() && showsCurrentRecord())
                                          recordChanged();
                                  })
                       << connect(source_, &db::DataSource::updateDataRequested, this,
                                  &FieldDataLink::updateRecord, Qt::DirectConnection);
}

void FieldDataLink::setDataField(const QString& name)
{
    fieldName_ = name;
    reload();
}

void FieldDataLink::setReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    refreshReadOnly();
}

db::DataSet* FieldDataLink::dataSet() const
{
    return source_ ? source_->dataSet() : nullptr;
}

db::Field* FieldDataLink::field() const
{
    db::DataSet* set = dataSet();
    return set && set->isActive() ? set->findField(fieldName_) : nullptr;
}

QVariant FieldDataLink::value() const
{
    db::Field* shown = field();
    if (!shown)
        return QVariant();
    if (showsCurrentRecord())
        return shown->value();
    return dataSet()->valueAt(row_, shown->index());
}

bool FieldDataLink::canModify() const
{
    const db::Field* shown = field();
    return shown && !readOnly_ && showsCurrentRecord() && !shown->isReadOnly() &&
           !shown->dataSet().isReadOnly();
}

void FieldDataLink::showRow(int row)
{
    row_ = std::max(row, -1);
    modified_ = false;
    reload();
}

void FieldDataLink::showCurrentRecord()
{
    if (showsCurrentRecord())
        return;
    row_ = CurrentRecord;
    reload();
}

void FieldDataLink::edit()
{
    db::DataSet* set = dataSet();
    if (!canModify()) {
        // Lists still change their choice by keys when read-only: show the field again.
        reload();
        return;
    }
    if (!set->isEditing()) {
        // Starting the edit (or, on an empty set, a new record) must not replace what the
        // user has just typed.
        startingEdit_ = true;
        try {
            set->edit();
        } catch (...) {
            startingEdit_ = false;
            reload();
            throw;
        }
        startingEdit_ = false;
    }
    modified_ = true;
}

void FieldDataLink::updateRecord()
{
    try {
        handOver();
    } catch (...) {
        if (!control_->hasFocus())
            takeFocusBack();
        throw;
    }
}

void FieldDataLink::handOver()
{
    if (!modified_ || !showsCurrentRecord())
        return;
    db::Field* target = field();
    if (!target)
        return;
    modified_ = false;
    try {
        target->setValue(access_.content());
    } catch (...) {
        modified_ = true;
        throw;
    }
}

// The user corrects a refused value where it was typed, its text selected to type over.
void FieldDataLink::takeFocusBack()
{
    if (!control_->isVisible() || !control_->isEnabled())
        return;
    control_->setFocus(Qt::OtherFocusReason);
    if (auto* line = qobject_cast<QLineEdit*>(control_))
        line->selectAll();
    else if (auto* text = qobject_cast<QPlainTextEdit*>(control_))
        text->selectAll();
    else if (auto* text = qobject_cast<QTextEdit*>(control_))
        text->selectAll();
    else if (auto* list = qobject_cast<QComboBox*>(control_); list && list->lineEdit())
        list->lineEdit()->selectAll();
}

// Leaving the control hands its text over. A refusal must not be shown while the focus is on its
// way elsewhere (the box would show on top of the move and the keys then land in the next
// control): the focus comes back first, then the error shows. Another window coming to the front
// (a question, a menu) is no leaving: the text stays in the control, still to be handed over.
void FieldDataLink::focusLeft(Qt::FocusReason reason)
{
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    try {
        handOver();
    } catch (...) {
        showErrorLater(std::current_exception(), [control = QPointer<QWidget>(control_), this] {
            if (control)
                takeFocusBack();
        });
    }
}

void FieldDataLink::reload()
{
    modified_ = false;
    access_.show(value());
    refreshReadOnly();
}

void FieldDataLink::refreshReadOnly()
{
    access_.setReadOnly(!canModify());
}

bool FieldDataLink::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == control_) {
        if (event->type() == QEvent::FocusOut)
            focusLeft(static_cast<QFocusEvent*>(event)->reason());
        else if (event->type() == QEvent::FocusIn && !showsCurrentRecord() && row_ >= 0 && dataSet())
            dataSet()->setRecNo(row_ + 1);
    }
    return false;
}

} // namespace dorvex::ui
