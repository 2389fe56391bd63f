#pragma once

#include "platform/db/DataSource.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <functional>

class QWidget;

namespace dorvex::ui {

// Binds one control to one field of a data source. The control shows the field at the
// current record; the user's first change puts the data set into Edit; what the user typed
// reaches the field when the control is left and before a post or scroll. In a panel grid
// the control may instead show a fixed row, read-only, until it takes the focus, which makes
// that row current.
class FieldDataLink : public QObject
{
    Q_OBJECT
public:
    // The control provides how it shows a value, reads its content and turns read-only.
    struct Control
    {
        std::function<void(const QVariant& value)> show;
        std::function<QVariant()> content;
        std::function<void(bool readOnly)> setReadOnly;
    };

    // Create it once the control can show values; it shows nothing until bound.
    FieldDataLink(QWidget* control, Control access);

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const { return source_; }
    void setDataField(const QString& name);
    const QString& dataField() const { return fieldName_; }
    // The control's own read-only option, on top of the data set's and the field's.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return readOnly_; }

    db::DataSet* dataSet() const;
    // Null while the data set is closed or has no such field.
    db::Field* field() const;
    // The field's value at the record shown.
    QVariant value() const;
    // The user may change the record shown through this control.
    bool canModify() const;

    // Panel grids: show data set row `row` (-1: none) instead of the current record.
    void showRow(int row);
    void showCurrentRecord();
    bool showsCurrentRecord() const { return row_ == CurrentRecord; }

    // The user changed the control's content: the data set goes into Edit. When the record
    // cannot be changed, the control shows the field again; when the edit is vetoed, too, and
    // the error propagates.
    void edit();
    bool isModified() const { return modified_; }
    // Hands what the user typed to the field. A value the field refuses throws AppError; the
    // control keeps the text, still modified, and takes the focus back with the text selected.
    void updateRecord();
    // Shows the field again, dropping what the user typed.
    void reload();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static constexpr int CurrentRecord = -2;

    void connectSource();
    void refreshReadOnly();
    void handOver();
    void takeFocusBack();
    void focusLeft(Qt::FocusReason reason);

    QWidget* control_;
    Control access_;
    QPointer<db::DataSource> source_;
    QList<QMetaObject::Connection> sourceConnections_;
    QString fieldName_;
    bool readOnly_ = false;
    bool modified_ = false;
    bool startingEdit_ = false;
    int row_ = CurrentRecord;
};

} // namespace dorvex::ui
