#include "platform/db/BulkWriter.h"

#include "platform/db/BracketedName.h"
#include "platform/db/Connection.h"
#include "platform/db/FieldValue.h"
#include "platform/error/AppError.h"

namespace dorvex::db {

BulkWriter::BulkWriter(Connection& connection, const QString& table, const QStringList& columns,
                       BulkFailure onFailure)
    : table_(table), columnCount_(int(columns.size())), onFailure_(onFailure)
{
    if (columns.isEmpty())
        throw AppError(QStringLiteral("向表“%1”成批写入时没有指定字段").arg(table));
    QStringList names;
    QStringList marks;
    for (const QString& column : columns) {
        names << bracketedName(column);
        marks << QStringLiteral("?");
    }
    connection.ensureOpen();
    insert_ = connection.prepare(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(bracketedName(table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    transaction_ = std::make_unique<Transaction>(connection);
}

BulkWriter::~BulkWriter()
{
    // The transaction's own destructor undoes its level, quietly.
    insert_.reset();
    transaction_.reset();
}

void BulkWriter::checkOpen() const
{
    if (!isOpen())
        throw AppError(QStringLiteral("向表“%1”的成批写入已经结束").arg(table_));
}

void BulkWriter::post(const QVariantList& values)
{
    checkOpen();
    if (values.size() != columnCount_)
        throw AppError(QStringLiteral("向表“%1”成批写入：第 %2 行有 %3 个值，应为 %4 个")
                           .arg(table_)
                           .arg(rows_ + 1)
                           .arg(values.size())
                           .arg(columnCount_));
    try {
        for (int i = 0; i < columnCount_; ++i)
            insert_->bind(i + 1, bindableValue(values.at(i)));
    } catch (const AppError& error) {
        fail(error.message());
    }
    stepRow();
}

void BulkWriter::postRow(const Statement& source, int firstColumn)
{
    checkOpen();
    if (source.columnCount() - firstColumn < columnCount_)
        throw AppError(QStringLiteral("向表“%1”成批写入：来源只有 %2 列，应有 %3 列")
                           .arg(table_)
                           .arg(source.columnCount() - firstColumn)
                           .arg(columnCount_));
    try {
        insert_->bindColumns(source, firstColumn, columnCount_);
    } catch (const AppError& error) {
        fail(error.message());
    }
    stepRow();
}

void BulkWriter::stepRow()
{
    try {
        insert_->step();
    } catch (const AppError& error) {
        fail(error.message());
    }
    insert_->reset();
    ++rows_;
}

void BulkWriter::fail(const QString& engineMessage)
{
    const qint64 row = rows_ + 1;
    insert_->reset();
    if (onFailure_ == BulkFailure::RollBackAll) {
        transaction_.reset();
        throw AppError(QStringLiteral("向表“%1”写入第 %2 行时出错，全部撤销，没有写入任何一行：%3")
                           .arg(table_)
                           .arg(row)
                           .arg(engineMessage));
    }
    try {
        transaction_->commit();
    } catch (const AppError& error) {
        transaction_.reset();
        throw AppError(QStringLiteral("向表“%1”写入第 %2 行时出错：%3；此前的行也未能保存：%4")
                           .arg(table_)
                           .arg(row)
                           .arg(engineMessage, error.message()));
    }
    transaction_.reset();
    throw AppError(QStringLiteral("向表“%1”写入第 %2 行时出错，此前的 %3 行已写入：%4")
                       .arg(table_)
                       .arg(row)
                       .arg(row - 1)
                       .arg(engineMessage));
}

qint64 BulkWriter::finish()
{
    checkOpen();
    insert_->reset();
    transaction_->commit();
    transaction_.reset();
    return rows_;
}

} // namespace dorvex::db
