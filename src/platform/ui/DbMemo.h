#pragma once

#include "platform/ui/DataBound.h"

#include <QPlainTextEdit>

namespace dorvex::ui {

// A multi-line text box bound to a field.
class DbMemo : public QPlainTextEdit, public DataBound
{
    Q_OBJECT
public:
    explicit DbMemo(QWidget* parent = nullptr);

    // The control's own read-only option, on top of the data set's and the field's.
    void setReadOnly(bool readOnly) { dataLink().setReadOnly(readOnly); }

private:
    bool loading_ = false;
};

} // namespace dorvex::ui
