#pragma once

#include "platform/ui/DataBound.h"

#include <QCheckBox>

namespace dorvex::ui {

// A check box bound to a yes/no field, or to a text field holding one of two texts.
class DbCheckBox : public QCheckBox, public DataBound
{
    Q_OBJECT
public:
    explicit DbCheckBox(QWidget* parent = nullptr);

    // The texts stored in a text field (default "True" and "False", compared without
    // regard to case). A yes/no field stores true and false.
    void setValueChecked(const QString& text) { valueChecked_ = text; }
    void setValueUnchecked(const QString& text) { valueUnchecked_ = text; }
    // The control's own read-only option, on top of the data set's and the field's.
    void setReadOnly(bool readOnly) { dataLink().setReadOnly(readOnly); }

protected:
    void nextCheckState() override;

private:
    void showValue(const QVariant& value);
    QVariant content() const;
    bool boundToYesNo() const;

    QString valueChecked_ = QStringLiteral("True");
    QString valueUnchecked_ = QStringLiteral("False");
};

} // namespace dorvex::ui
