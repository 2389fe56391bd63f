#pragma once

#include "platform/db/DataSet.h"

namespace dorvex::db {

// All rows of one table (or view) of the connection, in table order or sorted.
// A view opens read-only.
class TableCursor : public DataSet
{
    Q_OBJECT
public:
    explicit TableCursor(QObject* parent = nullptr);

    // Only while closed.
    void setTableName(const QString& name);
    const QString& tableName() const { return tableName_; }
    // "A;B": sorts by A, then B (ascending, NULL first); empty: table order.
    // May change while open; the current row stays current.
    void setSortFields(const QString& fields);
    const QString& sortFields() const { return sortFields_; }

protected:
    ReadPlan readPlan(Connection& connection) override;
    QStringList orderFields() const override;

private:
    QString tableName_;
    QString sortFields_;
};

} // namespace dorvex::db
