#pragma once

#include "platform/ui/FieldDataLink.h"

namespace dorvex::ui {

// What every data-aware control offers: its data source and field, through its link.
class DataBound
{
public:
    void setDataSource(db::DataSource* source) { link_->setDataSource(source); }
    db::DataSource* dataSource() const { return link_->dataSource(); }
    void setDataField(const QString& name) { link_->setDataField(name); }
    const QString& dataField() const { return link_->dataField(); }
    FieldDataLink& dataLink() const { return *link_; }

protected:
    // Called by the control's constructor once it can show values.
    void bind(QWidget* control, FieldDataLink::Control access)
    {
        link_ = new FieldDataLink(control, std::move(access));
        link_->reload();
    }

private:
    FieldDataLink* link_ = nullptr;
};

} // namespace dorvex::ui
