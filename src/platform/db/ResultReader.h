#pragma once

#include "platform/db/Field.h"
#include "platform/db/RowTable.h"

#include <memory>
#include <vector>

namespace dorvex::db {

class Statement;

// Steps a prepared SELECT and keeps its rows in compact form in a row table, all at once or
// a part at a time, so that a large result can show its first rows before the rest is read.
// When firstColumnIsRowid, column 0 is the base table's rowid and not a field. fields describes
// the other columns (describeColumns); a field still of kind Unknown gets its kind from its values,
// and so is known only once every row was read.
class ResultReader
{
public:
    ResultReader(std::unique_ptr<Statement> statement, bool firstColumnIsRowid,
                 std::vector<FieldInfo> fields);
    ~ResultReader();
    ResultReader(const ResultReader&) = delete;
    ResultReader& operator=(const ResultReader&) = delete;

    // The columns; kinds guessed from values are final once atEnd().
    const std::vector<FieldInfo>& fields() const { return fields_; }
    // Whether some column's kind waits for its values.
    bool guessesKinds() const { return !guesses_.empty(); }
    // Appends up to `rows` more rows to table; returns how many. The statement is let go at the
    // end and at an engine error, which is thrown; the rows appended before it stay.
    qint64 read(RowTable& table, qint64 rows);
    void readAll(RowTable& table) { read(table, -1); }
    bool atEnd() const { return statement_ == nullptr; }

private:
    struct KindGuess;

    std::unique_ptr<Statement> statement_;
    int columns_ = 0;
    std::vector<FieldInfo> fields_;
    std::vector<KindGuess> guesses_;
};

} // namespace dorvex::db
