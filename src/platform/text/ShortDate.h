#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace dorvex::text {

// The process short date format "YYYY.MM.DD": 2005.03.01. An invalid date gives "".
QString shortDate(const QDate& date);
// Reads "2005.03.01", "2005-03-01" or "2005/3/1" (one separator throughout, blanks around
// allowed); anything else, or a day that does not exist, gives nothing.
std::optional<QDate> parseShortDate(const QString& text);

} // namespace dorvex::text
