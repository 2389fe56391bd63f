#pragma once

#include "platform/db/DataSet.h"

namespace dorvex::db {

// The rows of a SELECT, or a command run with execSql().
// The result can be edited only when every column comes from one base table whose
// rowid can be read; several tables, GROUP BY, DISTINCT, UNION, a view or a computed
// column make it read-only, and an edit says why. Sorting (setSortFields) is done in
// memory on the rows read, after the statement's own ORDER BY; a refresh of a read-only
// result keeps its current row by the key fields (setKeyFields).
class QueryCursor : public DataSet
{
    Q_OBJECT
public:
    explicit QueryCursor(QObject* parent = nullptr);

    // Only while closed.
    void setSql(const QString& sql);
    const QString& sql() const { return sql_; }
    // Runs the text as a command that returns no rows; returns the rows it changed.
    int execSql();

protected:
    ReadPlan readPlan(Connection& connection) override;

private:
    QString sql_;
};

} // namespace dorvex::db
