#pragma once

#include "platform/db/FieldKind.h"
#include "platform/db/RowCodec.h"

#include <QVariant>
#include <optional>

namespace dorvex::db {

// The conversions between what the engine stores, what a field of a kind gives as
// value(), what callers assign, and what is bound back into SQL. A "normal" value is
// what Field::value() documents for the kind (a null QVariant for NULL).

// input as a normal value of kind; nothing when it does not convert. An empty text
// is NULL for every kind but String and Memo.
std::optional<QVariant> convertValue(const QVariant& input, FieldKind kind);
// The same, throwing AppError naming the field by its caption (and its size limit for text).
QVariant normalizeValue(const QVariant& input, FieldKind kind, const QString& fieldCaption, int size);
// A stored cell as a field of kind sees it; a value that does not fit the kind comes
// back as the engine holds it rather than being lost.
QVariant cellToVariant(const Cell& cell, FieldKind kind);
// Keeps a normal value in a row as the engine would store it for a column of kind.
void encodeValue(RowEncoder& encoder, const QVariant& value, FieldKind kind);
// A normal value as a statement parameter.
QVariant bindableValue(const QVariant& value);
// A normal value as plain text (Field::asString): dates in the short date format,
// booleans "True"/"False", numbers and money with the decimals they need.
QString valueText(const QVariant& value);

// A stored cell as text: numbers plainly, text and blobs as UTF-8, "" for NULL.
QString cellText(const Cell& cell);

// A value encoded once, for comparing against cells of rows (filters, locate, links).
class EncodedValue
{
public:
    EncodedValue(const QVariant& value, FieldKind kind);
    EncodedValue(const EncodedValue&) = delete;
    EncodedValue& operator=(const EncodedValue&) = delete;
    const Cell& cell() const { return cell_; }

private:
    RowEncoder encoder_;
    Cell cell_;
};

} // namespace dorvex::db
