#pragma once

#include "platform/ui/DataBound.h"

#include <QComboBox>
#include <QPointer>

namespace dorvex::ui {

// A pick-only list bound to a field that shows one field of another data set (the list
// field) and stores another of the chosen row (the key field).
class DbLookupComboBox : public QComboBox, public DataBound
{
    Q_OBJECT
public:
    explicit DbLookupComboBox(QWidget* parent = nullptr);

    void setListSource(db::DataSource* source);
    void setKeyField(const QString& name);
    void setListField(const QString& name);
    // The control's own read-only option, on top of the data set's and the field's.
    void setReadOnly(bool readOnly) { dataLink().setReadOnly(readOnly); }

    void showPopup() override;

private:
    void fillItems();
    void showValue(const QVariant& value);

    QPointer<db::DataSource> listSource_;
    QList<QMetaObject::Connection> listConnections_;
    QString keyField_;
    QString listField_;
};

} // namespace dorvex::ui
