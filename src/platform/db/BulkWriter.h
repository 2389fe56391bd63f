#pragma once

#include "platform/db/RowCodec.h"

#include <QStringList>
#include <QVariantList>
#include <memory>

namespace dorvex::db {

class Connection;
class Statement;
class Transaction;

// What a bulk write keeps when the engine refuses one of its rows.
enum class BulkFailure {
    // Nothing of the write stays.
    RollBackAll,
    // The rows posted before the refused one stay; the write ends there.
    KeepRowsBefore,
};

// Posts many rows into one table in one transaction (a savepoint when the caller has one open)
// through prepared INSERTs of several rows each, reading nothing back: for extraction, transfer
// and saving the draw, where a data set's post (an INSERT and a SELECT per row) would be far
// slower. Rows are held back until a batch is full, so a refused row shows at a later post() or
// at finish(); its number and what is kept are the same as if each row went alone.
//
//     BulkWriter writer(connection, "Stall", {"TWBH", "YZXM"}, BulkFailure::RollBackAll);
//     for (...)
//         writer.post({number, owner});
//     writer.finish();
//
// A row the engine refuses (a constraint, a trigger, a value that cannot be bound) throws AppError
// naming the table, the row's number (counted from 1) and the engine's message, after the write
// was undone or the rows before it committed as the policy says; the writer is then closed. A
// writer destroyed before finish() undoes its rows. Open data sets on the table see the rows after
// their refresh().
// How post() keeps a value: as Statement::bind stores it. Throws AppError for a value of a type
// that cannot be stored.
void encodeBindable(RowEncoder& row, const QVariant& value);

class BulkWriter
{
public:
    // Throws AppError when the table or a column does not exist (nothing begun then).
    BulkWriter(Connection& connection, const QString& table, const QStringList& columns,
               BulkFailure onFailure);
    ~BulkWriter();
    BulkWriter(const BulkWriter&) = delete;
    BulkWriter& operator=(const BulkWriter&) = delete;

    // One value per column, as fields give them (FieldValue.h: Currency, QDate, bool, ...).
    void post(const QVariantList& values);
    // The current row of a reading statement (after its step() returned true), one column per
    // column of the writer from firstColumn on, each value as the engine holds it.
    void postRow(const Statement& source, int firstColumn = 0);
    // One cell per column, as encoded rows hold them (DataSet::cellsAt, encodeBindable), stored as
    // they are.
    void postCells(const std::vector<Cell>& cells);
    // Writes what is held back and commits; returns how many rows were written.
    qint64 finish();

    bool isOpen() const { return transaction_ != nullptr; }
    // Rows posted so far, written or held back.
    qint64 rowsPosted() const { return rows_ + pendingRows_; }

private:
    void checkOpen() const;
    void checkRowSize(qsizetype values) const;
    void addedRow();
    void writePending();
    void bindPending(Statement& statement, int firstCell, int cellCount);
    void clearPending();
    [[noreturn]] void fail(const QString& engineMessage);

    Connection& connection_;
    QString table_;
    QStringList columns_;
    BulkFailure onFailure_;
    int batchRows_ = 1;
    // One row, and (made at the first full batch) batchRows_ rows.
    std::unique_ptr<Statement> insert_;
    std::unique_ptr<Statement> batch_;
    std::unique_ptr<Transaction> transaction_;
    // The cells of the rows held back, row after row.
    RowEncoder pending_;
    int pendingRows_ = 0;
    // Rows written.
    qint64 rows_ = 0;
};

} // namespace dorvex::db
