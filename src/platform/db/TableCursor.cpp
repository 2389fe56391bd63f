/*
 * Gives the DataSet the statement that reads one named table, with the name trimmed and bracketed
 * in the SQL while the display name stays as set. A view is read as it is and opens read-only with
 * a reason shown to the user.
 */
#include "platform/db/TableCursor.h"

#include "platform/db/BracketedName.h"
#include "platform/db/Connection.h"

namespace dorvex::db {

TableCursor::TableCursor(QObject* parent) : DataSet(parent) {}

void TableCursor::setTableName(const QString& name)
{
    if (name == tableName_)
        return;
    checkInactive(QStringLiteral("表名"));
    tableName_ = name;
}

DataSet::ReadPlan TableCursor::readPlan(Connection& connection)
{
    ReadPlan plan;
    plan.displayName = tableName_;
    const QString table = bracketedName(tableName_.trimmed());
    if (connection.isView(tableName_.trimmed())) {
        plan.sql = QStringLiteral("SELECT * FROM ") + table;
        plan.readOnlyReason = QStringLiteral("“%1”是查询（视图）").arg(tableName_);
        return plan;
    }
    // A table is read with its rowid first, and its trimmed name becomes the base table that edits
    // are written back to.
    plan.sql = QStringLiteral("SELECT rowid, * FROM ") + table;
    plan.firstColumnIsRowid = true;
    plan.baseTable = tableName_.trimmed();
    return plan;
}

} // namespace dorvex::db
