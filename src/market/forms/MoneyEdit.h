#pragma once

#include "platform/ui/DataBound.h"

#include <QLineEdit>

namespace dorvex::market {

// A one-line box bound to a money field that shows the amount with two decimals ("108.00"),
// as the bills print it; what the user types is read back as the field reads text.
class MoneyEdit : public QLineEdit, public ui::DataBound
{
    Q_OBJECT
public:
    explicit MoneyEdit(QWidget* parent = nullptr);

    void setReadOnly(bool readOnly) { dataLink().setReadOnly(readOnly); }
};

} // namespace dorvex::market
