/*
 * Converts Jet date/time values between stored text, serial numbers and total seconds.
 * parseJetDateTime matches the input with one regular expression and hands the captured groups to
 * readDate and readTime, which range-check them. fromSerial and fromTotalSeconds build values from
 * numbers, and toText writes the storage text back. A value with no date sits on DayZero, which is
 * how toText recognises a time alone.
 */
#include "platform/db/JetDateTime.h"

#include <QRegularExpression>
#include <cmath>

namespace dorvex::db {

const QDate JetDateTime::DayZero(1899, 12, 30);

namespace {

constexpr int SecondsPerDay = 86400;

// Rounds toward negative infinity, so moments before Julian day 0 still get a time of day between
// 0 and 86399 seconds.
qint64 floorDivide(qint64 value, qint64 divisor)
{
    const qint64 quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

std::optional<QDate> readDate(const QRegularExpressionMatch& match)
{
    int year = 0;
    int month = 0;
    int day = 0;
    // A captured y1 marks the year-first form; otherwise the month-first form such as "3/8/2005"
    // matched.
    if (match.capturedLength(u"y1") > 0) {
        year = match.captured(u"y1").toInt();
        month = match.captured(u"m1").toInt();
        day = match.captured(u"d1").toInt();
    } else {
        month = match.captured(u"m2").toInt();
        day = match.captured(u"d2").toInt();
        year = match.captured(u"y2").toInt();
    }
    const QDate date(year, month, day);
    // Rejects impossible dates such as 2005-02-30 and years below 100.
    if (!date.isValid() || year < 100)
        return std::nullopt;
    return date;
}

std::optional<int> readTime(const QRegularExpressionMatch& match)
{
    int hour = match.captured(u"h").toInt();
    const int minute = match.captured(u"n").toInt();
    // An absent seconds group converts to 0.
    const int second = match.captured(u"s").toInt();
    const QString half = match.captured(u"ampm").toUpper();
    if (!half.isEmpty()) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        // With AM/PM only hours 1 to 12 pass: 12 AM gives 0, 12 PM gives 12 and 1 PM gives 13.
        hour = hour % 12 + (half == QLatin1String("PM") ? 12 : 0);
    }
    if (hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    return hour * 3600 + minute * 60 + second;
}

} // namespace

JetDateTime JetDateTime::fromTotalSeconds(qint64 totalSeconds, bool hasTime)
{
    JetDateTime value;
    // The floor keeps the time non-negative: totalSeconds of -1 gives the previous day with
    // secondsOfDay 86399.
    const qint64 day = floorDivide(totalSeconds, SecondsPerDay);
    value.date = QDate::fromJulianDay(day);
    value.secondsOfDay = int(totalSeconds - day * SecondsPerDay);
    value.hasTime = hasTime || value.secondsOfDay != 0;
    return value;
}

std::optional<JetDateTime> JetDateTime::fromSerial(double serial)
{
    if (!std::isfinite(serial) || std::abs(serial) > 3.0e6)
        return std::nullopt;
    // Jet counts the fraction from the day's start on both sides of day zero.
    const double whole = std::trunc(serial);
    // The fraction counts forward from the start of its day even for negative serials: -1.25 is
    // day -1 (1899-12-29) plus 0.25 of a day, which is 06:00:00.
    qint64 seconds = std::llround(std::abs(serial - whole) * SecondsPerDay);
    qint64 days = qint64(whole);
    // Rounding can reach a full day, for example a fraction just under 1; that day is then carried
    // into days.
    if (seconds >= SecondsPerDay) {
        seconds -= SecondsPerDay;
        days += serial < 0 ? -1 : 1;
    }
    JetDateTime value;
    value.date = DayZero.addDays(days);
    value.secondsOfDay = int(seconds);
    value.hasTime = seconds != 0;
    if (!value.isValid())
        return std::nullopt;
    return value;
}

QString JetDateTime::toText() const
{
    const QString time = QStringLiteral("%1:%2:%3")
                             .arg(secondsOfDay / 3600, 2, 10, QLatin1Char('0'))
                             .arg(secondsOfDay / 60 % 60, 2, 10, QLatin1Char('0'))
                             .arg(secondsOfDay % 60, 2, 10, QLatin1Char('0'));
    // A time on DayZero is written alone, as the header describes.
    if (hasTime && date == DayZero)
        return time;
    const QString day = date.toString(QStringLiteral("yyyy-MM-dd"));
    return hasTime ? day + QLatin1Char(' ') + time : day;
}

std::optional<JetDateTime> parseJetDateTime(const QString& text)
{
    // Matches a year-first or month-first date, then either blanks or 'T' before a time, or the
    // end. With no date, the text must start with "H:". Fractional seconds are matched but not
    // captured, so they are discarded.
    static const QRegularExpression pattern(QStringLiteral(
        "^\\s*(?:(?:(?<y1>\\d{4})[-/.](?<m1>\\d{1,2})[-/.](?<d1>\\d{1,2})"
        "|(?<m2>\\d{1,2})[-/](?<d2>\\d{1,2})[-/](?<y2>\\d{4}))"
        "(?:(?:\\s+|T)(?=\\d)|(?=\\s*$))|(?=\\d{1,2}:))"
        "(?:(?<h>\\d{1,2}):(?<n>\\d{1,2})(?::(?<s>\\d{1,2})(?:\\.\\d+)?)?\\s*(?<ampm>[AaPp][Mm])?)?\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    const bool hasDate =
        match.hasMatch() && (match.capturedLength(u"y1") > 0 || match.capturedLength(u"y2") > 0);
    const bool hasTime = match.hasMatch() && match.capturedLength(u"h") > 0;
    if (!hasDate && !hasTime)
        return std::nullopt;

    JetDateTime value;
    // A time alone keeps DayZero as its date.
    value.date = JetDateTime::DayZero;
    if (hasDate) {
        const std::optional<QDate> date = readDate(match);
        if (!date)
            return std::nullopt;
        value.date = *date;
    }
    if (hasTime) {
        const std::optional<int> seconds = readTime(match);
        if (!seconds)
            return std::nullopt;
        value.secondsOfDay = *seconds;
        value.hasTime = true;
    }
    return value;
}

} // namespace dorvex::db
