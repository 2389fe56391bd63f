#pragma once

#include "platform/db/Statement.h"

#include <QByteArrayView>
#include <QStringView>
#include <vector>

namespace dorvex::db {

// One value of an encoded row, as the engine stores it. bytes point into the row
// (or into whatever buffer the cell was decoded from).
struct Cell
{
    StorageClass type = StorageClass::Null;
    qint64 integer = 0;
    double real = 0;
    QByteArrayView bytes;

    bool isNull() const { return type == StorageClass::Null; }
};

// Rows are kept as a run of cells: a tag byte, then the payload (integers in as few
// bytes as they need, doubles in 8, text and blobs as a length and their bytes, text
// as the engine's UTF-8). No QString exists until a value is asked for.
class RowEncoder
{
public:
    void clear() { bytes_.clear(); }
    void addNull();
    void addInteger(qint64 value);
    void addReal(double value);
    void addText(QByteArrayView utf8);
    // The same from UTF-16, without an intermediate UTF-8 copy; a lone surrogate becomes U+FFFD.
    void addText(QStringView text);
    void addBlob(QByteArrayView bytes);
    void add(const Cell& cell);
    // The current row of a statement, every column.
    void addStatementRow(const Statement& statement, int columnCount);
    // count columns of the current row of a statement from firstColumn on.
    void addStatementColumns(const Statement& statement, int firstColumn, int count);
    // Drops what was added after the first size bytes.
    void truncate(std::size_t size) { bytes_.resize(size); }

    const char* data() const { return bytes_.data(); }
    std::size_t size() const { return bytes_.size(); }

private:
    void addBytes(char tag, QByteArrayView bytes);
    std::vector<char> bytes_;
};

// Decodes the cell at p and returns the position after it.
const char* readCell(const char* p, Cell& cell);
// The cell at column (counting from 0) of an encoded row.
Cell cellAt(const char* row, int column);

// Binds a cell to a statement parameter; text and blob bytes are read where the cell points
// when the statement steps.
void bindCell(Statement& statement, int position, const Cell& cell);

// The engine's order: NULL, then numbers (integers and reals by value), then text
// (by bytes), then blobs. Negative, zero or positive.
int compareCells(const Cell& a, const Cell& b);

} // namespace dorvex::db
