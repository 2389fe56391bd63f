#pragma once

#include "platform/db/RowCodec.h"

#include <QList>
#include <QStringList>
#include <QVariant>

namespace dorvex::db {

class Connection;

struct ColumnValue
{
    QString column;
    // A normal value (FieldValue.h).
    QVariant value;
};

// A row of a base table as a data set read it: its rowid and what the columns it read held,
// as the engine stored them (so that comparing them with the table is exact).
struct ReadRow
{
    qint64 rowid = 0;
    QList<ColumnValue> values;

    // The row as it reads after the changes were written.
    ReadRow withChanges(const QList<ColumnValue>& changes) const;
};

// Writes the edits of a data set to its base table, one row at a time, with every value bound as
// a parameter. Several users may work on one table: a row is found by the table's primary key
// (by its rowid only where the key was not read or the table has none), and an update or delete
// goes through only while the columns it relies on still hold what was read; otherwise it throws
// ConflictError saying whether the row was changed or removed meanwhile.
class BaseTableWriter
{
public:
    BaseTableWriter(Connection& connection, const QString& table);

    // Requires the changed columns (for a row found by its rowid, every column read) to hold
    // what was read. An engine's refusal (a duplicate key, an empty required column, a broken rule) names the
    // row's values.
    void update(const ReadRow& row, const QList<ColumnValue>& changes);
    // Returns the new row's rowid.
    qint64 insert(const QList<ColumnValue>& values);
    // Requires every column read to hold what was read.
    void remove(const ReadRow& row);
    // Encodes the row as stored now (found as update finds it, without comparing values): its
    // rowid, then the columns. False when it is gone.
    bool read(const ReadRow& row, const QStringList& columns, RowEncoder& encoder);

private:
    struct Condition
    {
        QString sql;
        QVariantList params;
    };
    bool identifiedByKey(const ReadRow& row);
    Condition located(const ReadRow& row);
    // located(), and the columns named still holding what was read; every column read for a row
    // found by its rowid, which a newer row takes once the engine reuses it.
    Condition unchanged(const ReadRow& row, const QStringList& columns);
    [[noreturn]] void throwConflict(const ReadRow& row, const QString& changedText, const QString& removedText);
    QList<ColumnValue> storedRow(const ReadRow& row, const QList<ColumnValue>& changes);

    Connection& connection_;
    QString table_;
    QStringList keyColumns_;
    bool keyColumnsKnown_ = false;
};

} // namespace dorvex::db
