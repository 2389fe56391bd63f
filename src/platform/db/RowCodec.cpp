/*
 * Encodes row values as tagged byte runs, decodes them back into Cells that point into the encoded
 * buffer, binds Cells to statement parameters and orders them as the engine does. RowEncoder
 * appends to one growable byte vector. readCell steps over a single cell and returns where the
 * next one begins, so cellAt reaches a column only by decoding every cell before it. compareCells
 * ranks storage classes first, then compares within a class.
 */
#include "platform/db/RowCodec.h"

#include <cstring>
#include <limits>

namespace dorvex::db {

namespace {

// These values are what lands in the first byte of each cell, so reordering them changes the
// meaning of rows already encoded. readCell has no case for TagNull: its default branch gives a
// null cell and consumes only the tag byte.
enum Tag : char { TagNull, TagInt8, TagInt16, TagInt32, TagInt64, TagReal, TagText, TagBlob };

// Payloads start right after a one-byte tag at any offset, so memcpy reads them without assuming
// alignment. The byte order is the machine's, since the encoder copied the value's own bytes.
template <typename T>
T load(const char* p)
{
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// Integers and reals share one rank, so they compare by value rather than by class.
int storageRank(StorageClass type)
{
    switch (type) {
    case StorageClass::Null:
        return 0;
    case StorageClass::Integer:
    case StorageClass::Real:
        return 1;
    case StorageClass::Text:
        return 2;
    case StorageClass::Blob:
        return 3;
    }
    return 0;
}

template <typename T>
int threeWay(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// An integer against a double without losing either's precision.
int compareIntegerReal(qint64 integer, double real)
{
    // 2^63 is exact as a double. Any real at or above it exceeds every qint64, and any real below
    // -2^63 is under every one, which also keeps the cast below in range.
    constexpr double twoTo63 = 9223372036854775808.0;
    if (real != real) // NaN sorts below every number, as the engine does
        return 1;
    if (real >= twoTo63)
        return -1;
    if (real < -twoTo63)
        return 1;
    // Truncation toward zero splits the real; unequal integer parts decide, otherwise the sign of
    // the fraction does. For 3 against 3.5 the parts are equal and the fraction 0.5 gives -1; for
    // -3 against -3.5 the fraction -0.5 gives 1.
    const auto truncated = static_cast<qint64>(real);
    if (integer != truncated)
        return threeWay(integer, truncated);
    return threeWay(0.0, real - static_cast<double>(truncated));
}

int compareBytes(QByteArrayView a, QByteArrayView b)
{
    const auto common = std::min(a.size(), b.size());
    // memcmp is skipped when either side is empty. On an equal common prefix the shorter run sorts
    // first, so ab comes before abc.
    const int byBytes = common == 0 ? 0 : std::memcmp(a.data(), b.data(), static_cast<std::size_t>(common));
    return byBytes != 0 ? (byBytes < 0 ? -1 : 1) : threeWay(a.size(), b.size());
}

} // namespace

void RowEncoder::addNull()
{
    bytes_.push_back(TagNull);
}

void RowEncoder::addInteger(qint64 value)
{
    // narrow keeps the type it was cast to, so sizeof writes 1, 2, 4 or 8 bytes: 100 takes TagInt8
    // and one byte, 1000 TagInt16 and two, 70000 TagInt32 and four.
    auto put = [this](char tag, auto narrow) {
        bytes_.push_back(tag);
        const char* p = reinterpret_cast<const char*>(&narrow);
        bytes_.insert(bytes_.end(), p, p + sizeof narrow);
    };
    if (value >= std::numeric_limits<qint8>::min() && value <= std::numeric_limits<qint8>::max())
        put(TagInt8, static_cast<qint8>(value));
    else if (value >= std::numeric_limits<qint16>::min() && value <= std::numeric_limits<qint16>::max())
        put(TagInt16, static_cast<qint16>(value));
    else if (value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max())
        put(TagInt32, static_cast<qint32>(value));
    else
        put(TagInt64, value);
}

void RowEncoder::addReal(double value)
{
    bytes_.push_back(TagReal);
    const char* p = reinterpret_cast<const char*>(&value);
    bytes_.insert(bytes_.end(), p, p + sizeof value);
}

void RowEncoder::addText(QByteArrayView utf8)
{
    addBytes(TagText, utf8);
}

void RowEncoder::addText(QStringView text)
{
    // The UTF-8 length first, since it leads the bytes.
    const qsizetype units = text.size();
    const char16_t* utf16 = text.utf16();
    // This counting pass must agree byte for byte with the writing pass below, since the buffer is
    // resized to exactly length. A lone surrogate counts 3, the size of U+FFFD. For é€ the count
    // is 2 plus 3, so the prefix is the single byte 5.
    quint64 length = 0;
    for (qsizetype i = 0; i < units; ++i) {
        const char16_t c = utf16[i];
        if (c < 0x80) {
            length += 1;
        } else if (c < 0x800) {
            length += 2;
        } else if (QChar::isHighSurrogate(c) && i + 1 < units && QChar::isLowSurrogate(utf16[i + 1])) {
            length += 4;
            ++i;
        } else {
            length += 3;
        }
    }
    bytes_.push_back(TagText);
    // Same base-128 prefix as addBytes: the low seven bits come first, and the high bit is set on
    // all but the last byte.
    for (quint64 rest = length;; rest >>= 7) {
        if (rest < 0x80) {
            bytes_.push_back(static_cast<char>(rest));
            break;
        }
        bytes_.push_back(static_cast<char>((rest & 0x7f) | 0x80));
    }
    const std::size_t start = bytes_.size();
    bytes_.resize(start + length);
    auto* out = reinterpret_cast<unsigned char*>(bytes_.data() + start);
    for (qsizetype i = 0; i < units; ++i) {
        char32_t c = utf16[i];
        if (c < 0x80) {
            *out++ = static_cast<unsigned char>(c);
            continue;
        }
        if (c < 0x800) {
            *out++ = static_cast<unsigned char>(0xC0 | (c >> 6));
            *out++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
            continue;
        }
        // A valid pair is combined and written as four bytes; this branch shares its last two
        // continuation bytes with the three-byte form in the else.
        if (QChar::isHighSurrogate(c) && i + 1 < units && QChar::isLowSurrogate(utf16[i + 1])) {
            c = QChar::surrogateToUcs4(char16_t(c), utf16[++i]);
            *out++ = static_cast<unsigned char>(0xF0 | (c >> 18));
            *out++ = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
        } else {
            if (QChar::isSurrogate(c))
                c = 0xFFFD;
            *out++ = static_cast<unsigned char>(0xE0 | (c >> 12));
        }
        *out++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
    }
}

void RowEncoder::addBlob(QByteArrayView bytes)
{
    addBytes(TagBlob, bytes);
}

void RowEncoder::addBytes(char tag, QByteArrayView bytes)
{
    bytes_.push_back(tag);
    // The length as a little-endian base-128 number: one byte up to 127.
    auto length = static_cast<quint64>(bytes.size());
    // For 300 the bytes are 0xAC, then 0x02: 44 with the continue bit set, then 300 shifted right
    // by seven.
    while (length >= 0x80) {
        bytes_.push_back(static_cast<char>((length & 0x7f) | 0x80));
        length >>= 7;
    }
    bytes_.push_back(static_cast<char>(length));
    bytes_.insert(bytes_.end(), bytes.data(), bytes.data() + bytes.size());
}

void RowEncoder::add(const Cell& cell)
{
    switch (cell.type) {
    case StorageClass::Null:
        addNull();
        break;
    case StorageClass::Integer:
        addInteger(cell.integer);
        break;
    case StorageClass::Real:
        addReal(cell.real);
        break;
    case StorageClass::Text:
        addText(cell.bytes);
        break;
    case StorageClass::Blob:
        addBlob(cell.bytes);
        break;
    }
}

void RowEncoder::addStatementRow(const Statement& statement, int columnCount)
{
    addStatementColumns(statement, 0, columnCount);
}

// Each column's storage class in the current row chooses the encoding, so one column can hold
// integers in some rows and text in others.
void RowEncoder::addStatementColumns(const Statement& statement, int firstColumn, int count)
{
    for (int column = firstColumn; column < firstColumn + count; ++column) {
        switch (statement.storageClass(column)) {
        case StorageClass::Null:
            addNull();
            break;
        case StorageClass::Integer:
            addInteger(statement.integer(column));
            break;
        case StorageClass::Real:
            addReal(statement.real(column));
            break;
        case StorageClass::Text:
            addText(statement.utf8(column));
            break;
        case StorageClass::Blob:
            addBlob(statement.utf8(column));
            break;
        }
    }
}

void bindCell(Statement& statement, int position, const Cell& cell)
{
    switch (cell.type) {
    case StorageClass::Null:
        statement.bindNull(position);
        break;
    case StorageClass::Integer:
        statement.bindInteger(position, cell.integer);
        break;
    case StorageClass::Real:
        statement.bindReal(position, cell.real);
        break;
    case StorageClass::Text:
        statement.bindUtf8(position, cell.bytes);
        break;
    case StorageClass::Blob:
        statement.bindBlob(position, cell.bytes);
        break;
    }
}

// p is past the tag before the switch, so each return is the start of the next cell. Text and blob
// cells view the buffer rather than copy it, so the buffer has to outlive the cell.
const char* readCell(const char* p, Cell& cell)
{
    const char tag = *p++;
    switch (tag) {
    case TagInt8:
        cell = {StorageClass::Integer, load<qint8>(p), 0, {}};
        return p + 1;
    case TagInt16:
        cell = {StorageClass::Integer, load<qint16>(p), 0, {}};
        return p + 2;
    case TagInt32:
        cell = {StorageClass::Integer, load<qint32>(p), 0, {}};
        return p + 4;
    case TagInt64:
        cell = {StorageClass::Integer, load<qint64>(p), 0, {}};
        return p + 8;
    case TagReal:
        cell = {StorageClass::Real, 0, load<double>(p), {}};
        return p + 8;
    case TagText:
    case TagBlob: {
        // Decodes the prefix written by addBytes: each byte adds seven bits at the next shift,
        // until a byte lacks the high bit.
        quint64 length = 0;
        int shift = 0;
        for (;;) {
            const auto byte = static_cast<unsigned char>(*p++);
            length |= static_cast<quint64>(byte & 0x7f) << shift;
            if (!(byte & 0x80))
                break;
            shift += 7;
        }
        const auto type = tag == TagText ? StorageClass::Text : StorageClass::Blob;
        cell = {type, 0, 0, QByteArrayView(p, static_cast<qsizetype>(length))};
        return p + length;
    }
    default:
        cell = {};
        return p;
    }
}

Cell cellAt(const char* row, int column)
{
    Cell cell;
    const char* p = row;
    // Column 2 decodes cells 0, 1 and 2 and keeps the last one; a negative column runs no step and
    // gives a null cell.
    for (int i = 0; i <= column; ++i)
        p = readCell(p, cell);
    return cell;
}

// A real against an integer reuses compareIntegerReal with the sides swapped, so its sign is
// negated.
int compareCells(const Cell& a, const Cell& b)
{
    const int rankA = storageRank(a.type);
    const int rankB = storageRank(b.type);
    if (rankA != rankB)
        return threeWay(rankA, rankB);
    switch (a.type) {
    case StorageClass::Null:
        return 0;
    case StorageClass::Integer:
        return b.type == StorageClass::Integer ? threeWay(a.integer, b.integer)
                                               : compareIntegerReal(a.integer, b.real);
    case StorageClass::Real:
        return b.type == StorageClass::Real ? threeWay(a.real, b.real)
                                            : -compareIntegerReal(b.integer, a.real);
    case StorageClass::Text:
    case StorageClass::Blob:
        return compareBytes(a.bytes, b.bytes);
    }
    return 0;
}

} // namespace dorvex::db
