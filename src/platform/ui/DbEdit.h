#pragma once

#include "platform/ui/DataBound.h"

#include <QLineEdit>

namespace dorvex::ui {

// A one-line text box bound to a field.
class DbEdit : public QLineEdit, public DataBound
{
    Q_OBJECT
public:
    explicit DbEdit(QWidget* parent = nullptr);

    // The control's own read-only option, on top of the data set's and the field's.
    void setReadOnly(bool readOnly) { dataLink().setReadOnly(readOnly); }
    // Letters typed become capitals.
    void setUpperCase(bool upperCase) { upperCase_ = upperCase; }
    // Shows "*" for every character.
    void setPasswordEcho(bool password);

private:
    void userEdited(const QString& text);

    bool upperCase_ = false;
};

} // namespace dorvex::ui
