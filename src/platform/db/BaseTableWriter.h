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

// Writes the edits of a data set to its base table, one row at a time, the row
// identified by its rowid, with every value bound as a parameter.
class BaseTableWriter
{
public:
    BaseTableWriter(Connection& connection, const QString& table);

    // Throws AppError when the row no longer exists; an engine's refusal (a duplicate key, an empty
    // required column, a broken rule) names the row's values.
    void update(qint64 rowid, const QList<ColumnValue>& values);
    // Returns the new row's rowid.
    qint64 insert(const QList<ColumnValue>& values);
    // Throws AppError when the row no longer exists.
    void remove(qint64 rowid);
    // Encodes the row as stored now: its rowid, then the columns. False when it is gone.
    bool read(qint64 rowid, const QStringList& columns, RowEncoder& encoder);

private:
    [[noreturn]] void throwRowGone(const QString& action) const;
    QList<ColumnValue> storedRow(qint64 rowid, const QList<ColumnValue>& changes);

    Connection& connection_;
    QString table_;
};

} // namespace dorvex::db
