#include "platform/db/BaseTableWriter.h"

#include "platform/db/BracketedName.h"
#include "platform/db/Connection.h"
#include "platform/db/FieldValue.h"
#include "platform/db/RowFailure.h"
#include "platform/error/AppError.h"

#include <algorithm>

namespace dorvex::db {

BaseTableWriter::BaseTableWriter(Connection& connection, const QString& table)
    : connection_(connection), table_(table)
{
}

void BaseTableWriter::throwRowGone(const QString& action) const
{
    throw AppError(QStringLiteral("表“%1”中已没有这条记录（可能已被删除），不能%2。请刷新数据后再试。")
                       .arg(table_, action));
}

void BaseTableWriter::update(qint64 rowid, const QList<ColumnValue>& values)
{
    QStringList assignments;
    QVariantList params;
    for (const ColumnValue& value : values) {
        assignments << bracketedName(value.column) + QStringLiteral("=?");
        params << bindableValue(value.value);
    }
    params << rowid;
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?")
                            .arg(bracketedName(table_), assignments.join(QLatin1Char(',')));
    int changed = 0;
    try {
        changed = connection_.execute(sql, params);
    } catch (const EngineError& error) {
        throw EngineError(withRowFacts(error.failure(), connection_, table_, storedRow(rowid, values)));
    }
    if (changed == 0)
        throwRowGone(QStringLiteral("保存修改"));
}

// The row as the update would have left it: as stored, the changes over it.
QList<ColumnValue> BaseTableWriter::storedRow(qint64 rowid, const QList<ColumnValue>& changes)
{
    QList<ColumnValue> row;
    // Reading it is a courtesy to the message: the refusal stands without it.
    try {
        const auto statement =
            connection_.prepare(QStringLiteral("SELECT * FROM %1 WHERE rowid=?").arg(bracketedName(table_)));
        statement->bind(1, rowid);
        if (statement->step()) {
            for (int column = 0; column < statement->columnCount(); ++column)
                row.append({statement->columnName(column), statement->value(column)});
        }
    } catch (const std::exception&) {
        row.clear();
    }
    for (const ColumnValue& change : changes) {
        const auto stored = std::find_if(row.begin(), row.end(), [&change](const ColumnValue& value) {
            return value.column.compare(change.column, Qt::CaseInsensitive) == 0;
        });
        if (stored != row.end())
            stored->value = change.value;
        else
            row.append(change);
    }
    return row;
}

qint64 BaseTableWriter::insert(const QList<ColumnValue>& values)
{
    if (values.isEmpty()) {
        connection_.execute(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(bracketedName(table_)));
        return connection_.lastInsertRowid();
    }
    QStringList columns;
    QStringList marks;
    QVariantList params;
    for (const ColumnValue& value : values) {
        columns << bracketedName(value.column);
        marks << QStringLiteral("?");
        params << bindableValue(value.value);
    }
    try {
        connection_.execute(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(bracketedName(table_), columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
            params);
    } catch (const EngineError& error) {
        throw EngineError(withRowFacts(error.failure(), connection_, table_, values));
    }
    return connection_.lastInsertRowid();
}

void BaseTableWriter::remove(qint64 rowid)
{
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(bracketedName(table_));
    if (connection_.execute(sql, {rowid}) == 0)
        throwRowGone(QStringLiteral("删除"));
}

bool BaseTableWriter::read(qint64 rowid, const QStringList& columns, RowEncoder& encoder)
{
    QStringList names{QStringLiteral("rowid")};
    for (const QString& column : columns)
        names << bracketedName(column);
    const auto statement = connection_.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?")
                                                   .arg(names.join(QLatin1Char(',')), bracketedName(table_)));
    statement->bind(1, rowid);
    if (!statement->step())
        return false;
    encoder.clear();
    encoder.addStatementRow(*statement, statement->columnCount());
    return true;
}

} // namespace dorvex::db
