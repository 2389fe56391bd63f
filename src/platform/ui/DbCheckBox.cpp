/*
 * Binds a check box to a field through its data link. showValue turns the field's value into a
 * check, content turns the check back into a bool or one of the two texts, and nextCheckState lets
 * a click toggle only when the link can modify.
 */
#include "platform/ui/DbCheckBox.h"

#include "platform/db/Field.h"
#include "platform/db/FieldValue.h"
#include "platform/ui/ShowingErrors.h"

namespace dorvex::ui {

DbCheckBox::DbCheckBox(QWidget* parent) : QCheckBox(parent)
{
    bind(this,
         {[this](const QVariant& value) { showValue(value); }, [this] { return content(); }, [](bool) {}});
    connect(this, &QCheckBox::clicked, this, ui::showingErrors([this] { dataLink().edit(); }));
}

bool DbCheckBox::boundToYesNo() const
{
    const db::Field* field = dataLink().field();
    return field && field->kind() == db::FieldKind::Boolean;
}

void DbCheckBox::showValue(const QVariant& value)
{
    // Null shows unchecked. A text field checks only when its text equals valueChecked_ without
    // regard to case: "true" checks, and any other text unchecks.
    if (value.isNull())
        setChecked(false);
    else if (boundToYesNo())
        setChecked(value.toBool());
    else
        setChecked(db::valueText(value).compare(valueChecked_, Qt::CaseInsensitive) == 0);
}

QVariant DbCheckBox::content() const
{
    if (boundToYesNo())
        return isChecked();
    return isChecked() ? valueChecked_ : valueUnchecked_;
}

void DbCheckBox::nextCheckState()
{
    if (dataLink().canModify())
        QCheckBox::nextCheckState();
}

} // namespace dorvex::ui
