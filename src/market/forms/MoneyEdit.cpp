/*
 * Binds a right-aligned line edit to a money field: Currency values show with two decimals, other
 * values through db::valueText, and text is read back as a string.
 */
#include "market/forms/MoneyEdit.h"

#include "platform/db/FieldValue.h"
#include "platform/text/Currency.h"

namespace dorvex::market {

MoneyEdit::MoneyEdit(QWidget* parent) : QLineEdit(parent)
{
    bind(this,
         {[this](const QVariant& value) {
              setText(value.metaType() == QMetaType::fromType<Currency>() ? value.value<Currency>().toString(2)
                                                                          : db::valueText(value));
          },
          [this] { return QVariant(text()); }, [this](bool readOnly) { QLineEdit::setReadOnly(readOnly); }});
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::textEdited, &dataLink(), &ui::FieldDataLink::edit);
}

} // namespace dorvex::market
