/*
 * Builds one parameterised SQL statement per row edit for a single table, and uses the
 * affected-row count to detect edits made by others. located() chooses the WHERE clause that finds
 * the row: by primary key when every key column was read, by rowid otherwise. unchanged() adds
 * comparisons against the values read, and update() and remove() use it. When nothing matched,
 * throwConflict() looks the row up again through read() to tell a changed row from a removed one.
 * The key column list is fetched from the connection on first need and kept for the writer's
 * lifetime.
 */
#include "platform/db/BaseTableWriter.h"

#include "platform/db/BracketedName.h"
#include "platform/db/Connection.h"
#include "platform/db/FieldValue.h"
#include "platform/db/RowFailure.h"
#include "platform/error/ConflictError.h"
#include "platform/error/EngineFailure.h"

#include <algorithm>

namespace dorvex::db {

namespace {

// Column names compare case-insensitively throughout: for changes, key columns and stored columns
// alike.
bool sameColumn(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

const ColumnValue* findColumn(const QList<ColumnValue>& values, const QString& column)
{
    const auto found = std::find_if(values.cbegin(), values.cend(), [&column](const ColumnValue& value) {
        return sameColumn(value.column, column);
    });
    return found == values.cend() ? nullptr : &*found;
}

} // namespace

ReadRow ReadRow::withChanges(const QList<ColumnValue>& changes) const
{
    // Only columns already in the row are replaced, each converted by bindableValue as update
    // binds it; a change to a column that was not read is dropped.
    ReadRow changed = *this;
    for (const ColumnValue& change : changes) {
        for (ColumnValue& value : changed.values)
            if (sameColumn(value.column, change.column))
                value.value = bindableValue(change.value);
    }
    return changed;
}

BaseTableWriter::BaseTableWriter(Connection& connection, const QString& table)
    : connection_(connection), table_(table)
{
}

bool BaseTableWriter::identifiedByKey(const ReadRow& row)
{
    // Loaded once per writer. A table with no primary key leaves the list empty, which sends every
    // row down the rowid path.
    if (!keyColumnsKnown_) {
        for (const FieldDefinition& field : connection_.fieldDefinitions(table_))
            if (field.primaryKey)
                keyColumns_ << field.name;
        keyColumnsKnown_ = true;
    }
    // The key is usable only when every key column was read. For example, a table keyed on area
    // and number, with only number read, is located by rowid.
    return !keyColumns_.isEmpty() &&
           std::all_of(keyColumns_.cbegin(), keyColumns_.cend(),
                       [&row](const QString& column) { return findColumn(row.values, column) != nullptr; });
}

BaseTableWriter::Condition BaseTableWriter::located(const ReadRow& row)
{
    if (!identifiedByKey(row))
        return {QStringLiteral("rowid=?"), {row.rowid}};
    Condition condition;
    QStringList parts;
    for (const QString& column : keyColumns_) {
        // IS rather than = makes a NULL key value that was read match a NULL that is stored.
        parts << bracketedName(column) + QStringLiteral(" IS ?");
        condition.params << findColumn(row.values, column)->value;
    }
    condition.sql = parts.join(QStringLiteral(" AND "));
    return condition;
}

BaseTableWriter::Condition BaseTableWriter::unchanged(const ReadRow& row, const QStringList& columns)
{
    // Example: for a row keyed by [id] with [price] changed, the clause is [id] IS ? AND [price]
    // IS ?, bound to the id and the price as they were read.
    Condition condition = located(row);
    const bool byKey = identifiedByKey(row);
    for (const ColumnValue& value : row.values) {
        if (byKey && !columns.contains(value.column, Qt::CaseInsensitive))
            continue;
        condition.sql += QStringLiteral(" AND ") + bracketedName(value.column) + QStringLiteral(" IS ?");
        condition.params << value.value;
    }
    return condition;
}

void BaseTableWriter::throwConflict(const ReadRow& row, const QString& changedText, const QString& removedText)
{
    QStringList key;
    if (identifiedByKey(row)) {
        // findColumn is not null here, because identifiedByKey has just confirmed that every key
        // column was read.
        for (const QString& column : keyColumns_)
            key << valueText(findColumn(row.values, column)->value);
    } else if (!row.values.isEmpty()) {
        // Without a key the first column is what users tell such rows apart by (a name, a code).
        key << valueText(row.values.first().value);
    }
    // Key values that print as empty are dropped; if none remain, the message names this row of
    // the table without a key.
    key.removeAll(QString());
    const QString table = shownTableName(table_);
    const QString named = key.isEmpty() ? table + QStringLiteral("中的这条记录")
                                        : table + QLatin1Char(' ') + key.join(QLatin1Char(' '));
    RowEncoder encoder;
    // An empty column list makes read() only test whether the row can still be found. Found means
    // it was changed; not found means it was removed.
    throw ConflictError(named + (read(row, {}, encoder) ? changedText : removedText));
}

void BaseTableWriter::update(const ReadRow& row, const QList<ColumnValue>& changes)
{
    QStringList assignments;
    QStringList columns;
    QVariantList params;
    for (const ColumnValue& value : changes) {
        assignments << bracketedName(value.column) + QStringLiteral("=?");
        columns << value.column;
        params << bindableValue(value.value);
    }
    const Condition condition = unchanged(row, columns);
    // Parameters follow placeholder order: the SET values first, then the WHERE values.
    params << condition.params;
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                            .arg(bracketedName(table_), assignments.join(QLatin1Char(',')), condition.sql);
    int changed = 0;
    try {
        changed = connection_.execute(sql, params);
    } catch (const EngineError& error) {
        // storedRow runs only after the engine has refused, to put the row's values into the
        // message.
        throw EngineError(withRowFacts(error.failure(), connection_, table_, storedRow(row, changes)));
    }
    // Zero rows means the WHERE matched nothing: either the row is gone or a compared column now
    // differs.
    if (changed == 0)
        throwConflict(row, QStringLiteral(" 已被其他用户修改，您的修改没有保存（输入的内容仍保留）。"),
                      QStringLiteral(" 已被其他用户删除，您的修改没有保存（输入的内容仍保留）。"));
}

// The row as the update would have left it: as stored, the changes over it.
QList<ColumnValue> BaseTableWriter::storedRow(const ReadRow& row, const QList<ColumnValue>& changes)
{
    QList<ColumnValue> stored;
    // Reading it is a courtesy to the message: the refusal stands without it.
    try {
        // Found as update finds it, without the value comparisons, so the message shows what is
        // stored now.
        const Condition condition = located(row);
        const auto statement = connection_.prepare(
            QStringLiteral("SELECT * FROM %1 WHERE %2").arg(bracketedName(table_), condition.sql));
        for (int i = 0; i < condition.params.size(); ++i)
            statement->bind(i + 1, condition.params[i]);
        if (statement->step()) {
            for (int column = 0; column < statement->columnCount(); ++column)
                stored.append({statement->columnName(column), statement->value(column)});
        }
    } catch (const std::exception&) {
        // If the read fails, only the changes are left to report.
        stored.clear();
    }
    for (const ColumnValue& change : changes) {
        const auto found = std::find_if(stored.begin(), stored.end(), [&change](const ColumnValue& value) {
            return sameColumn(value.column, change.column);
        });
        // Changed columns replace stored ones; changes to columns the SELECT did not return are
        // appended.
        if (found != stored.end())
            found->value = change.value;
        else
            stored.append(change);
    }
    return stored;
}

qint64 BaseTableWriter::insert(const QList<ColumnValue>& values)
{
    if (values.isEmpty()) {
        // With no values, every column takes its default.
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

void BaseTableWriter::remove(const ReadRow& row)
{
    QStringList columns;
    for (const ColumnValue& value : row.values)
        columns << value.column;
    // Every column read is compared, whether the row is found by key or by rowid, so the delete
    // needs the whole row exactly as it was read.
    const Condition condition = unchanged(row, columns);
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(bracketedName(table_), condition.sql);
    if (connection_.execute(sql, condition.params) == 0)
        throwConflict(row, QStringLiteral(" 已被其他用户修改，没有删除。"),
                      QStringLiteral(" 已被其他用户删除。"));
}

bool BaseTableWriter::read(const ReadRow& row, const QStringList& columns, RowEncoder& encoder)
{
    // The rowid comes first in the encoded row, before the requested columns.
    QStringList names{QStringLiteral("rowid")};
    for (const QString& column : columns)
        names << bracketedName(column);
    const Condition condition = located(row);
    const auto statement = connection_.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                                   .arg(names.join(QLatin1Char(',')), bracketedName(table_),
                                                        condition.sql));
    for (int i = 0; i < condition.params.size(); ++i)
        statement->bind(i + 1, condition.params[i]);
    if (!statement->step())
        return false;
    // The encoder is cleared only on success; when the row is gone it keeps what it held before.
    encoder.clear();
    encoder.addStatementRow(*statement, statement->columnCount());
    return true;
}

} // namespace dorvex::db
