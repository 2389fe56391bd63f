#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVariant>

namespace dorvex::db {

enum class StorageClass { Null, Integer, Real, Text, Blob };

// A prepared statement of an engine, already in the engine's own dialect.
// Every failure throws AppError carrying the engine's message.
class Statement
{
public:
    virtual ~Statement() = default;

    // position counts from 1. A null QVariant binds NULL; QDate binds 'YYYY-MM-DD';
    // QDateTime binds 'YYYY-MM-DD HH:MM:SS'; bool binds 0/1.
    virtual void bind(int position, const QVariant& value) = 0;
    // Typed binds for bulk work, without a QVariant on the way. Text and blob bytes may be read
    // where they are when the statement steps, so they must stay until then.
    virtual void bindNull(int position) { bind(position, QVariant()); }
    virtual void bindInteger(int position, qint64 value) { bind(position, value); }
    virtual void bindReal(int position, double value) { bind(position, value); }
    virtual void bindUtf8(int position, QByteArrayView text) { bind(position, QString::fromUtf8(text)); }
    virtual void bindBlob(int position, QByteArrayView bytes) { bind(position, bytes.toByteArray()); }
    // true when a row is available, false when the statement is done.
    virtual bool step() = 0;
    virtual void reset() = 0;

    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    // Declared type of a table column; empty for a computed column.
    virtual QString declaredType(int column) const = 0;
    // Table and column the result column comes from; empty for a computed column.
    virtual QString originTable(int column) const = 0;
    virtual QString originColumn(int column) const = 0;

    // Values of the current row (after step() returned true).
    virtual StorageClass storageClass(int column) const = 0;
    virtual qint64 integer(int column) const = 0;
    virtual double real(int column) const = 0;
    // Valid until the next step(), reset() or destruction.
    virtual QByteArrayView utf8(int column) const = 0;
    virtual QString text(int column) const = 0;
    virtual QVariant value(int column) const = 0;

    // true when the statement does not write (a SELECT).
    virtual bool isReadOnly() const = 0;
};

} // namespace dorvex::db
