#pragma once

#include "platform/db/FilterExpression.h"

#include <QString>

namespace dorvex::db {

// The cursor filter syntax:
//   comparisons = <> < > <= >= between fields and literals;
//   'text' (with '' for a quote), numbers, #2005/03/08# dates, NULL, TRUE, FALSE;
//   AND, OR, NOT, parentheses; LIKE with * or % for any run and _ or ? for one character;
//   IS NULL, IS NOT NULL; field names bare or [bracketed]. Keywords ignore case.
// Throws AppError with the position and what was expected on a syntax error.
FilterExpression parseFilter(const QString& text);

} // namespace dorvex::db
