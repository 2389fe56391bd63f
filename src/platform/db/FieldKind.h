#pragma once

#include <QString>

namespace dorvex::db {

// What a column holds, as the data sets and widgets see it. Derived from the
// declared column type, or for a computed column from its values.
enum class FieldKind { String, Memo, Integer, Float, Currency, Date, DateTime, Boolean, Blob, Unknown };

// VARCHAR(n)/CHAR(n)/TEXT(n) -> String; TEXT without a size, MEMO, LONGTEXT -> Memo (the system's DDL
// writes short text as VARCHAR(n) and long text as TEXT); INTEGER/INT/LONG/COUNTER -> Integer,
// FLOAT/DOUBLE/REAL/NUMERIC/DECIMAL -> Float, MONEY/CURRENCY -> Currency, DATE -> Date,
// DATETIME/TIMESTAMP -> DateTime, YESNO/BIT/BOOLEAN -> Boolean, BLOB/IMAGE -> Blob, "" -> Unknown.
// Other names follow the engine's affinity rules (…INT… Integer, …CHAR…/…TEXT… text, …REAL…/…FLOA…/
// …DOUB… Float), and what remains is Unknown.
FieldKind fieldKindFromDeclaredType(const QString& declaredType);

// The n of VARCHAR(n) / CHAR(n); 0 when the type carries no size.
int fieldSizeFromDeclaredType(const QString& declaredType);

// Numbers are right-aligned in grids and printouts.
bool isNumericKind(FieldKind kind);

} // namespace dorvex::db
