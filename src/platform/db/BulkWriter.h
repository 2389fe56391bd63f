#pragma once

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
// through one prepared INSERT, reading nothing back: for extraction, transfer and saving the draw,
// where a data set's post (an INSERT and a SELECT per row) would be far slower.
//
//     BulkWriter writer(connection, "Stall", {"TWBH", "YZXM"}, BulkFailure::RollBackAll);
//     for (...)
//         writer.post({number, owner});
//     writer.finish();
//
// A row the engine refuses (a constraint, a trigger, a value that cannot be bound) throws AppError
// naming the table, the row's number (counted from 1) and the engine's message, after the write
// was undone or its earlier rows committed as the policy says; the writer is then closed. A writer
// destroyed before finish() undoes its rows. Open data sets on the table see the rows after their
// refresh().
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
    // Commits the rows; returns how many were written.
    qint64 finish();

    bool isOpen() const { return transaction_ != nullptr; }
    qint64 rowsPosted() const { return rows_; }

private:
    void checkOpen() const;
    void stepRow();
    [[noreturn]] void fail(const QString& engineMessage);

    QString table_;
    int columnCount_ = 0;
    BulkFailure onFailure_;
    std::unique_ptr<Statement> insert_;
    std::unique_ptr<Transaction> transaction_;
    qint64 rows_ = 0;
};

} // namespace dorvex::db
