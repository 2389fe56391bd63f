#pragma once

#include "platform/db/DataSet.h"

namespace dorvex::db {

// All rows of one table (or view) of the connection, in table order or sorted
// (setSortFields). A view opens read-only.
class TableCursor : public DataSet
{
    Q_OBJECT
public:
    explicit TableCursor(QObject* parent = nullptr);

    // Only while closed.
    void setTableName(const QString& name);
    const QString& tableName() const { return tableName_; }

protected:
    ReadPlan readPlan(Connection& connection) override;

private:
    QString tableName_;
};

} // namespace dorvex::db
