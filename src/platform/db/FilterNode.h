#pragma once

#include "platform/db/FieldKind.h"
#include "platform/db/FieldValue.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace dorvex::db {

// A field or a literal of a filter comparison.
struct FilterOperand
{
    bool isField = false;
    QString fieldName;
    int fieldIndex = -1;
    FieldKind kind = FieldKind::Unknown;
    // QString, qint64, double, QDate or bool as written; null for NULL.
    QVariant literal;
    // The literal as the compared field stores it, made by binding.
    std::unique_ptr<EncodedValue> encoded;
};

enum class FilterOp { And, Or, Not, Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual, Like, IsNull };

// One node of a parsed filter. And/Or hold every term of a chain (a AND b AND c is one node, so
// that a long chain makes no deep tree), Not its one term; the others compare operands a and b
// (IsNull and Like use negated for IS NOT NULL and NOT LIKE).
struct FilterNode
{
    FilterOp op = FilterOp::Equal;
    bool negated = false;
    std::vector<std::unique_ptr<FilterNode>> terms;
    FilterOperand a;
    FilterOperand b;
    // LIKE: the pattern with its ASCII letters in lower case.
    QString pattern;
};

// The engine's LIKE ignores the case of A-Z only: "É" and "é" stay different, as do full-width letters.
inline QString foldAsciiCase(QString text)
{
    for (QChar& c : text) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return text;
}

} // namespace dorvex::db
