#pragma once

#include "platform/ui/DataBound.h"

#include <QComboBox>

namespace dorvex::ui {

// A drop-down list bound to a text field: editable (the user may type any text, the
// default) or pick-only (the user can only choose one of the items).
class DbComboBox : public QComboBox, public DataBound
{
    Q_OBJECT
public:
    explicit DbComboBox(QWidget* parent = nullptr);

    void setPickOnly(bool pickOnly);
    bool isPickOnly() const { return !isEditable(); }
    // The control's own read-only option, on top of the data set's and the field's.
    void setReadOnly(bool readOnly) { dataLink().setReadOnly(readOnly); }

    void showPopup() override;

private:
    void showValue(const QVariant& value);
};

} // namespace dorvex::ui
