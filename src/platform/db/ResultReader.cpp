/*
 * Steps the statement row by row, encodes every column of each row (the rowid included) into one
 * reused RowEncoder, and appends the bytes to the table's store. Each field of kind Unknown gets a
 * KindGuess that notes which storage classes its column showed. Only when stepping runs out do the
 * guesses become the fields' kinds. The statement is dropped at the end or on an error, after
 * which read returns 0.
 */
#include "platform/db/ResultReader.h"

#include "platform/db/Statement.h"

namespace dorvex::db {

// What the values of a computed column were: text wins over reals, reals over integers.
struct ResultReader::KindGuess
{
    // Statement column read for the guess, while field indexes fields_; the two differ by one when
    // column 0 is the rowid.
    int column = 0;
    std::size_t field = 0;
    bool integer = false;
    bool real = false;
    bool text = false;
    bool blob = false;

    void see(StorageClass type)
    {
        integer |= type == StorageClass::Integer;
        real |= type == StorageClass::Real;
        text |= type == StorageClass::Text;
        blob |= type == StorageClass::Blob;
    }

    // The order of the tests turns a mixed column into the widest kind, so integers plus one text
    // value give String. A column of only NULLs, or one with no rows, stays Unknown.
    FieldKind kind() const
    {
        if (text)
            return FieldKind::String;
        if (real)
            return FieldKind::Float;
        if (integer)
            return FieldKind::Integer;
        return blob ? FieldKind::Blob : FieldKind::Unknown;
    }
};

ResultReader::ResultReader(std::unique_ptr<Statement> statement, bool firstColumnIsRowid,
                           std::vector<FieldInfo> fields)
    : statement_(std::move(statement)), columns_(statement_->columnCount()), fields_(std::move(fields))
{
    const int first = firstColumnIsRowid ? 1 : 0;
    for (std::size_t field = 0; field < fields_.size(); ++field) {
        if (fields_[field].kind == FieldKind::Unknown)
            guesses_.push_back({int(field) + first, field});
    }
}

ResultReader::~ResultReader() = default;

qint64 ResultReader::read(RowTable& table, qint64 rows)
{
    qint64 done = 0;
    if (!statement_)
        return done;
    RowStore& store = table.store();
    RowEncoder encoder;
    // With a negative rows, such as readAll's -1, done never equals rows, so the loop runs until
    // step reports no more rows.
    while (done != rows) {
        bool more = false;
        try {
            more = statement_->step();
        } catch (...) {
            // Stepping on after an error would start the statement again and repeat its rows.
            statement_.reset();
            throw;
        }
        if (!more) {
            for (const KindGuess& guess : guesses_)
                fields_[guess.field].kind = guess.kind();
            guesses_.clear();
            // Finalized at once: an open statement would keep the database's read lock.
            statement_.reset();
            break;
        }
        encoder.clear();
        encoder.addStatementRow(*statement_, columns_);
        store.append(encoder.data(), encoder.size());
        for (KindGuess& guess : guesses_)
            guess.see(statement_->storageClass(guess.column));
        ++done;
    }
    return done;
}

} // namespace dorvex::db
