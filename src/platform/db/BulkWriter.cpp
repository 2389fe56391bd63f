/*
 * Copies many rows into one table inside a single transaction opened by the constructor.
 * encodeBindable turns each QVariant into one cell, and each posted row is encoded into pending_.
 * When batchRows_ rows are held they go in one multi-row INSERT; finish() writes any remainder row
 * by row and commits. A refused batch is retried one row at a time to find the bad row, and fail()
 * then applies the BulkFailure policy and always throws. checkOpen refuses posting calls once
 * isOpen() is false.
 */
#include "platform/db/BulkWriter.h"

#include "platform/db/BracketedName.h"
#include "platform/db/Connection.h"
#include "platform/db/FieldValue.h"
#include "platform/error/AppError.h"
#include "platform/text/Currency.h"

#include <QDateTime>
#include <algorithm>
#include <limits>

namespace dorvex::db {

namespace {

// Rows per multi-row INSERT: most of what a single-row INSERT costs the engine is the step around
// the row, and past a dozen rows a batch gains little more. Parameters stay within the 999 that
// every build of the engine allows.
constexpr int BatchRows = 16;
constexpr int MaxParameters = 999;

// One placeholder group per row. For columns a and b and 2 rows: INSERT INTO [t] ([a],[b]) VALUES
// (?,?),(?,?).
QString insertSql(const QString& table, const QStringList& columns, int rows)
{
    QStringList names;
    QStringList marks;
    for (const QString& column : columns) {
        names << bracketedName(column);
        marks << QStringLiteral("?");
    }
    const QString row = QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    QStringList rowList;
    for (int i = 0; i < rows; ++i)
        rowList << row;
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
        .arg(bracketedName(table), names.join(QLatin1Char(',')), rowList.join(QLatin1Char(',')));
}

} // namespace

void encodeBindable(RowEncoder& row, const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<Currency>()) {
        // A Currency value is converted to its bindable form and encoded as that.
        encodeBindable(row, bindableValue(value));
        return;
    }
    // Invalid and null variants of any type become SQL NULL.
    if (!value.isValid() || value.isNull()) {
        row.addNull();
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        row.addInteger(value.toBool() ? 1 : 0);
        return;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
        row.addInteger(value.toLongLong());
        return;
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        // Unsigned values above the largest qint64 are stored as real and lose exactness; for
        // example, 2^64 − 1 becomes about 1.8e19.
        const qulonglong number = value.toULongLong();
        if (number > qulonglong(std::numeric_limits<qint64>::max()))
            row.addReal(double(number));
        else
            row.addInteger(qint64(number));
        return;
    }
    case QMetaType::Double:
    case QMetaType::Float:
        row.addReal(value.toDouble());
        return;
    case QMetaType::QDate:
        // Dates and times become text in the formats shown; an invalid one becomes NULL.
        if (value.toDate().isValid())
            row.addText(value.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8());
        else
            row.addNull();
        return;
    case QMetaType::QDateTime:
        if (value.toDateTime().isValid())
            row.addText(value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8());
        else
            row.addNull();
        return;
    case QMetaType::QTime:
        if (value.toTime().isValid())
            row.addText(value.toTime().toString(QStringLiteral("HH:mm:ss")).toUtf8());
        else
            row.addNull();
        return;
    case QMetaType::QByteArray:
        row.addBlob(value.toByteArray());
        return;
    case QMetaType::QString:
        row.addText(QStringView(*static_cast<const QString*>(value.constData())));
        return;
    default:
        // Any other type is stored as its string form if it has one. Otherwise this throws an
        // AppError, which post() catches.
        if (!value.canConvert<QString>())
            throw AppError(QStringLiteral("类型 %1 的值不能存入数据库").arg(value.typeName()));
        row.addText(value.toString().toUtf8());
    }
}

BulkWriter::BulkWriter(Connection& connection, const QString& table, const QStringList& columns,
                       BulkFailure onFailure)
    : connection_(connection), table_(table), columns_(columns), onFailure_(onFailure)
{
    // Checked first, since the batch size below divides by the column count.
    if (columns.isEmpty())
        throw AppError(QStringLiteral("向表“%1”成批写入时没有指定字段").arg(table));
    // For 10 columns, 999 / 10 = 99, clamped to 16. For 100 columns the result is 9. Past 999
    // columns it is 0, raised to 1, which turns batching off.
    batchRows_ = std::clamp(MaxParameters / int(columns.size()), 1, BatchRows);
    connection.ensureOpen();
    insert_ = connection.prepare(insertSql(table, columns, 1));
    // The transaction begins only after the single-row statement is prepared, so a preparation
    // error leaves no transaction open.
    transaction_ = std::make_unique<Transaction>(connection);
}

BulkWriter::~BulkWriter()
{
    // The transaction's own destructor undoes its level, quietly.
    insert_.reset();
    batch_.reset();
    transaction_.reset();
}

void BulkWriter::checkOpen() const
{
    if (!isOpen())
        throw AppError(QStringLiteral("向表“%1”的成批写入已经结束").arg(table_));
}

void BulkWriter::post(const QVariantList& values)
{
    checkRowSize(values.size());
    // pending_ holds whole rows only; start marks where this row's cells begin.
    const std::size_t start = pending_.size();
    try {
        for (const QVariant& value : values)
            encodeBindable(pending_, value);
    } catch (const AppError& error) {
        // When a value cannot be encoded, this row's partial cells are removed, so the rows before
        // it stay whole.
        pending_.truncate(start);
        // The rows before this one are written first, so that the policy can keep them.
        writePending();
        // fail() always throws, so a refused row never reaches addedRow().
        fail(error.message());
    }
    addedRow();
}

void BulkWriter::postRow(const Statement& source, int firstColumn)
{
    checkOpen();
    // Source columns past the needed count are ignored. For example, a 6-column source read from
    // firstColumn 1 into 4 target columns is accepted.
    if (source.columnCount() - firstColumn < columns_.size())
        throw AppError(QStringLiteral("向表“%1”成批写入：来源只有 %2 列，应有 %3 列")
                           .arg(table_)
                           .arg(source.columnCount() - firstColumn)
                           .arg(columns_.size()));
    pending_.addStatementColumns(source, firstColumn, int(columns_.size()));
    addedRow();
}

void BulkWriter::checkRowSize(qsizetype values) const
{
    checkOpen();
    // The reported row number counts the rows written, the rows held and this one: with 32 written
    // and 3 held, it is row 36.
    if (values != columns_.size())
        throw AppError(QStringLiteral("向表“%1”成批写入：第 %2 行有 %3 个值，应为 %4 个")
                           .arg(table_)
                           .arg(rows_ + pendingRows_ + 1)
                           .arg(values)
                           .arg(columns_.size()));
}

void BulkWriter::postCells(const std::vector<Cell>& cells)
{
    checkRowSize(qsizetype(cells.size()));
    for (const Cell& cell : cells)
        pending_.add(cell);
    addedRow();
}

void BulkWriter::addedRow()
{
    // A full batch is written at once; a partial one waits for finish() or a failure.
    if (++pendingRows_ == batchRows_)
        writePending();
}

// Writes the rows held back: a full batch in one statement, anything else (and a batch the engine
// refused, to find the row it refused) one row at a time.
void BulkWriter::writePending()
{
    if (pendingRows_ == 0)
        return;
    const int columnCount = int(columns_.size());
    // With batchRows_ of 1 the batch statement is never built, and every row goes through insert_.
    if (pendingRows_ == batchRows_ && batchRows_ > 1) {
        // The batch statement is prepared on first use and then reused.
        if (!batch_)
            batch_ = connection_.prepare(insertSql(table_, columns_, batchRows_));
        bindPending(*batch_, 0, pendingRows_ * columnCount);
        try {
            batch_->step();
            batch_->reset();
            // rows_ counts only rows the engine accepted; fail() numbers the bad row from it.
            rows_ += pendingRows_;
            clearPending();
            return;
        } catch (const AppError&) {
            // The engine undid the whole statement; the rows go again one by one.
            batch_->reset();
        }
    }
    for (int row = 0; row < pendingRows_; ++row) {
        bindPending(*insert_, row * columnCount, columnCount);
        try {
            insert_->step();
        } catch (const AppError& error) {
            insert_->reset();
            clearPending();
            fail(error.message());
        }
        // Reached only on success, since fail() always throws.
        insert_->reset();
        ++rows_;
    }
    clearPending();
}

void BulkWriter::bindPending(Statement& statement, int firstCell, int cellCount)
{
    // Cells are read in sequence, so starting at row r means decoding the r × column-count cells
    // before it.
    const char* p = pending_.data();
    Cell cell;
    for (int index = 0; index < firstCell; ++index)
        p = readCell(p, cell);
    for (int position = 1; position <= cellCount; ++position) {
        p = readCell(p, cell);
        // Parameter positions start at 1.
        bindCell(statement, position, cell);
    }
}

void BulkWriter::clearPending()
{
    pending_.clear();
    pendingRows_ = 0;
}

void BulkWriter::fail(const QString& engineMessage)
{
    // The failing row's number: with 40 rows written, it is row 41.
    const qint64 row = rows_ + 1;
    clearPending();
    if (onFailure_ == BulkFailure::RollBackAll) {
        // Resetting the transaction without a commit undoes every row written, so nothing is kept.
        transaction_.reset();
        throw AppError(QStringLiteral("向表“%1”写入第 %2 行时出错，全部撤销，没有写入任何一行：%3")
                           .arg(table_)
                           .arg(row)
                           .arg(engineMessage));
    }
    try {
        // Under the other policy, the rows written so far are committed before the error is
        // thrown. If that commit fails, both messages are reported.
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
    writePending();
    // Held rows are written before the commit; the return value is the total number of rows
    // accepted.
    transaction_->commit();
    transaction_.reset();
    return rows_;
}

} // namespace dorvex::db
