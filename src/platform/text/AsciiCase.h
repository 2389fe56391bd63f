#pragma once

#include <QString>

namespace dorvex::text {

// Case changes of ASCII letters only: Chinese text, full-width and accented letters stay as
// they are, so that a text keeps its length and every program changes it the same way.
QString asciiUpper(const QString& text);
QString asciiLower(const QString& text);

} // namespace dorvex::text
