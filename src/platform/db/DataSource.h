#pragma once

#include "platform/db/DataSet.h"

#include <QObject>
#include <QPointer>

namespace dorvex::db {

class Field;

// The link between one data set and the controls (and detail data sets) that show it.
// Controls connect to its signals; a disabled source passes nothing on.
class DataSource : public QObject
{
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr);
    ~DataSource() override;

    void setDataSet(DataSet* dataSet);
    DataSet* dataSet() const { return dataSet_; }
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Inactive without a data set.
    DataSet::State state() const;

signals:
    // The data set opened or closed.
    void activeChanged();
    // Opened, closed, scrolled, refreshed, a row posted or deleted: controls reload.
    void dataSetChanged();
    // Browse, Edit, Insert or Inactive was entered.
    void stateChanged();
    // One value of the current record changed.
    void fieldChanged(dorvex::db::Field* field);
    // Rows read in the background were added at the end.
    void rowsAppended();
    // Sent before a post and before a scroll: controls hand over what the user typed
    // (Field::setValue). A slot may throw AppError (direct connection); the post or
    // scroll then stops and the data set stays as it was.
    void updateDataRequested();

private:
    friend class DataSet;

    QPointer<DataSet> dataSet_;
    QList<QPointer<DataSet>> details_;
    bool enabled_ = true;
};

} // namespace dorvex::db
