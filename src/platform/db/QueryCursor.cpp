/*
 * Holds the SQL text of a query data set and runs it as a command through the connection. It also
 * tells the data set how to read the query: which text to run, what to call it, and whether rows
 * can be edited, with the reason when they cannot.
 */
#include "platform/db/QueryCursor.h"

#include "platform/db/Connection.h"
#include "platform/db/SelectAnalysis.h"
#include "platform/error/AppError.h"

namespace dorvex::db {

namespace {

constexpr int NameLength = 40;

} // namespace

QueryCursor::QueryCursor(QObject* parent) : DataSet(parent) {}

void QueryCursor::setSql(const QString& sql)
{
    // Setting the same text returns before the closed-state check, so doing so is allowed while
    // the cursor is open.
    if (sql == sql_)
        return;
    checkInactive(QStringLiteral("SQL 语句"));
    sql_ = sql;
}

int QueryCursor::execSql()
{
    if (!connection())
        throw AppError(QStringLiteral("查询没有指定数据库连接"));
    if (sql_.trimmed().isEmpty())
        throw AppError(QStringLiteral("没有要执行的 SQL 语句"));
    connection()->ensureOpen();
    return connection()->execute(sql_);
}

DataSet::ReadPlan QueryCursor::readPlan(Connection& connection)
{
    if (sql_.trimmed().isEmpty())
        throw AppError(QStringLiteral("没有要打开的 SQL 语句"));
    const SelectAnalysis analysis = analyzeSelect(sql_);
    ReadPlan plan;
    plan.sql = sql_;
    // Without a FROM text, the name is the first 40 characters of the SQL with its whitespace
    // collapsed.
    plan.displayName = analysis.fromText.isEmpty() ? sql_.simplified().left(NameLength) : analysis.fromText;
    if (!analysis.isSelect) {
        plan.readOnlyReason = QStringLiteral("不是简单的 SELECT 查询");
    } else if (!analysis.readOnlyReason.isEmpty()) {
        plan.readOnlyReason = analysis.readOnlyReason;
    } else if (connection.isView(analysis.baseTable)) {
        plan.readOnlyReason = QStringLiteral("“%1”是查询（视图）").arg(analysis.baseTable);
    } else {
        // An editable plan runs the text with the rowid added as its first column and keeps the
        // original text as fallbackSql.
        plan.sql = selectWithRowid(sql_, analysis);
        plan.fallbackSql = sql_;
        plan.firstColumnIsRowid = true;
        plan.baseTable = analysis.baseTable;
    }
    return plan;
}

} // namespace dorvex::db
