/*
 * Binds a combo box to a text field through its link. The value goes into the edit text or selects
 * the item that matches exactly, and the current text goes back. The read-only option reaches the
 * line edit only when the box is editable.
 */
#include "platform/ui/DbComboBox.h"

#include "platform/db/FieldValue.h"

#include <QLineEdit>

namespace dorvex::ui {

DbComboBox::DbComboBox(QWidget* parent) : QComboBox(parent)
{
    bind(this,
         {[this](const QVariant& value) { showValue(value); }, [this] { return QVariant(currentText()); },
          [this](bool readOnly) {
              if (lineEdit())
                  lineEdit()->setReadOnly(readOnly);
          }});
    connect(this, &QComboBox::activated, &dataLink(), &FieldDataLink::edit);
    // Adding the first item would show it: the field's value stays shown instead.
    const auto itemsChanged = [this] {
        // A modified value is left alone, so the user's pending text is not overwritten when items
        // change.
        if (!dataLink().isModified())
            showValue(dataLink().value());
    };
    connect(model(), &QAbstractItemModel::rowsInserted, this, itemsChanged);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, itemsChanged);
    connect(model(), &QAbstractItemModel::modelReset, this, itemsChanged);
    setPickOnly(false);
}

void DbComboBox::setPickOnly(bool pickOnly)
{
    setEditable(!pickOnly);
    if (lineEdit())
        connect(lineEdit(), &QLineEdit::textEdited, &dataLink(), &FieldDataLink::edit);
    // Reloads so the value shows in the mode just chosen.
    dataLink().reload();
}

void DbComboBox::showValue(const QVariant& value)
{
    const QString text = db::valueText(value);
    if (isEditable())
        setEditText(text);
    else
        setCurrentIndex(findText(text, Qt::MatchExactly));
}

void DbComboBox::showPopup()
{
    if (dataLink().canModify())
        QComboBox::showPopup();
}

} // namespace dorvex::ui
