/*
 * Keeps a read-only line edit in step with one field of a data source's current record. The
 * constructor subscribes reload to the source's signals, and reload reads the field's display text
 * afresh each time.
 */
#include "market/forms/FieldBox.h"

#include "platform/db/DataSource.h"
#include "platform/db/Field.h"

namespace dorvex {

TFieldBox::TFieldBox(db::DataSource& source, const QString& field, QWidget* parent)
    : QLineEdit(parent), source_(&source), field_(field)
{
    setReadOnly(true);
    setFocusPolicy(Qt::NoFocus);
    connect(&source, &db::DataSource::dataSetChanged, this, &TFieldBox::reload);
    connect(&source, &db::DataSource::activeChanged, this, &TFieldBox::reload);
    connect(&source, &db::DataSource::fieldChanged, this, [this](db::Field* changed) {
        // Names match regardless of case, so a change to "ssgq" reloads a box bound to "SSGQ".
        if (changed && changed->name().compare(field_, Qt::CaseInsensitive) == 0)
            reload();
    });
    reload();
}

void TFieldBox::reload()
{
    db::DataSet* set = source_ ? source_->dataSet() : nullptr;
    // An inactive or empty set, or an unknown field, blanks the box rather than leaving a stale
    // value.
    const db::Field* field = set && set->isActive() && !set->isEmpty() ? set->findField(field_) : nullptr;
    setText(field ? field->displayText() : QString());
    setCursorPosition(0);
}

} // namespace dorvex
