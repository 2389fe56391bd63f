#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace dorvex::db {

// A Jet date/time value as this system stores it: text 'YYYY-MM-DD' for a date,
// 'YYYY-MM-DD HH:MM:SS' for a date with a time, and 'HH:MM:SS' for a time alone (Jet keeps a
// time alone on its day zero, 1899-12-30).
struct JetDateTime
{
    QDate date;
    int secondsOfDay = 0;
    bool hasTime = false;

    static const QDate DayZero;

    qint64 totalSeconds() const { return date.toJulianDay() * 86400 + secondsOfDay; }
    static JetDateTime fromTotalSeconds(qint64 totalSeconds, bool hasTime);
    // Jet's number for a date: days since 1899-12-30, the time as the fraction.
    static std::optional<JetDateTime> fromSerial(double serial);

    QString toText() const;
    bool isValid() const { return date.isValid() && date.year() >= 100 && date.year() <= 9999; }
};

// Reads "2005-03-08", "2005/3/8", "2005.03.08", "3/8/2005" (month first, as Jet literals), each
// with an optional time "10:30", "10:30:15", "10:30 PM", or a time alone. Blanks around are allowed.
std::optional<JetDateTime> parseJetDateTime(const QString& text);

} // namespace dorvex::db
