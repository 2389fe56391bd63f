/*
 * Turns a date into year.month.day text and reads such text back; a regular expression splits the
 * text, and QDate's own validity check rejects days that do not exist.
 */
#include "platform/text/ShortDate.h"

#include <QRegularExpression>

namespace dorvex::text {

QString shortDate(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyy.MM.dd")) : QString();
}

std::optional<QDate> parseShortDate(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*([0-9]{4})([./-])([0-9]{1,2})\\2([0-9]{1,2})\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // 2005.2.30 passes the pattern but builds an invalid QDate, so nothing comes back.
    const QDate date(match.captured(1).toInt(), match.captured(3).toInt(), match.captured(4).toInt());
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

} // namespace dorvex::text
