#pragma once

#include "platform/db/SqliteHandles.h"
#include "platform/db/Statement.h"

#include <QByteArray>
#include <vector>

namespace dorvex::db {

// A prepared statement of the SQLite/SQLCipher engine; it owns (and finalizes) its handle.
class SqliteStatement : public Statement
{
public:
    SqliteStatement(sqlite3* connection, SqliteStatementHandle statement);

    void bind(int position, const QVariant& value) override;
    void bindNull(int position) override;
    void bindInteger(int position, qint64 value) override;
    void bindReal(int position, double value) override;
    void bindUtf8(int position, QByteArrayView text) override;
    void bindBlob(int position, QByteArrayView bytes) override;
    bool step() override;
    void reset() override;

    int columnCount() const override;
    QString columnName(int column) const override;
    QString declaredType(int column) const override;
    QString originTable(int column) const override;
    QString originColumn(int column) const override;

    StorageClass storageClass(int column) const override;
    qint64 integer(int column) const override;
    double real(int column) const override;
    QByteArrayView utf8(int column) const override;
    QString text(int column) const override;
    QVariant value(int column) const override;

    bool isReadOnly() const override;

private:
    void checkBind(int resultCode) const;
    // Binds bytes that the statement keeps until the position is bound again, so that the
    // engine need not copy them.
    int bindKept(int position, QByteArray bytes, bool blob);
    // The statement, reset first when it has run (binding needs that).
    sqlite3_stmt* bindable();

    sqlite3* connection_;
    SqliteStatementHandle statement_;
    std::vector<QByteArray> boundBytes_;
};

// Prepares exactly one statement; text after it (other than blanks, ";" and comments) is refused,
// so that a second statement is never silently dropped.
std::unique_ptr<Statement> prepareSqliteStatement(sqlite3* connection, const QString& sql);

} // namespace dorvex::db
