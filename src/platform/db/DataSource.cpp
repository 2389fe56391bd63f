/*
 * Connects one data set to its controls and to the detail data sets linked through it. When the
 * source is destroyed, it detaches from its data set and clears each detail's master pointer, so
 * no detail keeps pointing at it.
 */
#include "platform/db/DataSource.h"

namespace dorvex::db {

DataSource::DataSource(QObject* parent) : QObject(parent) {}

DataSource::~DataSource()
{
    if (dataSet_)
        dataSet_->detachSource(this);
    for (const auto& detail : std::as_const(details_)) {
        if (detail)
            detail->masterSource_ = nullptr;
    }
}

void DataSource::setDataSet(DataSet* dataSet)
{
    if (dataSet == dataSet_)
        return;
    if (dataSet_)
        dataSet_->detachSource(this);
    dataSet_ = dataSet;
    if (dataSet)
        dataSet->attachSource(this);
    if (enabled_) {
        emit activeChanged();
        emit stateChanged();
        emit dataSetChanged();
    }
    // Loops over a copy of details_, so a detail whose masterChanged alters details_ does not
    // disturb the loop.
    const auto details = details_;
    for (const auto& detail : details) {
        if (detail)
            detail->masterChanged();
    }
}

void DataSource::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    if (enabled) {
        emit activeChanged();
        emit stateChanged();
        emit dataSetChanged();
    }
}

DataSet::State DataSource::state() const
{
    return dataSet_ ? dataSet_->state() : DataSet::State::Inactive;
}

} // namespace dorvex::db
