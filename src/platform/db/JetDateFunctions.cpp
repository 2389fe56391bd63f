// Jet's date functions over dates stored as text ('YYYY-MM-DD', 'YYYY-MM-DD HH:MM:SS').
#include "platform/db/JetFunctionSupport.h"

#include <QDateTime>

namespace dorvex::db {

namespace {

constexpr qint64 SecondsPerDay = 86400;

// Division that rounds toward negative infinity. For floorDivide(-1, 7) the quotient is 0 and the
// remainder -1 with signs that differ, so it returns -1 where plain / gives 0.
qint64 floorDivide(qint64 value, qint64 divisor)
{
    const qint64 quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

// A computed date outside the years 100 to 9999 raises an error through arguments.fail instead of
// producing text.
QVariant dateResult(const JetArguments& arguments, const JetDateTime& value)
{
    if (!value.isValid())
        arguments.fail(QStringLiteral("日期超出范围"));
    return value.toText();
}

// Sunday is 1 unless firstDay (1 = Sunday ... 7 = Saturday) says otherwise.
int weekdayNumber(const QDate& date, int firstDay)
{
    // QDate numbers Monday 1 to Sunday 7, and % 7 + 1 turns that into Sunday 1 to Saturday 7. The
    // next line shifts the result so that firstDay counts as 1: a Monday (2) with firstDay 2 gives
    // (2 - 2 + 7) % 7 + 1 = 1.
    const int fromSunday = date.dayOfWeek() % 7 + 1;
    return (fromSunday - firstDay + 7) % 7 + 1;
}

int firstDayArgument(const JetArguments& arguments, int index)
{
    // A missing argument, a NULL argument and the value 0 all mean Sunday; only 0 to 7 are
    // accepted.
    if (arguments.count() <= index || arguments.isNull(index))
        return 1;
    const qint64 day = arguments.wholeNumber(index);
    if (day < 0 || day > 7)
        arguments.fail(QStringLiteral("无效的一周首日参数"));
    return day == 0 ? 1 : int(day);
}

QVariant today(const JetArguments&)
{
    JetDateTime value;
    // Local date with no time, so the text has the 'YYYY-MM-DD' form.
    value.date = QDate::currentDate();
    return value.toText();
}

QVariant now(const JetArguments&)
{
    const QDateTime moment = QDateTime::currentDateTime();
    JetDateTime value;
    value.date = moment.date();
    // Milliseconds are truncated to whole seconds.
    value.secondsOfDay = moment.time().msecsSinceStartOfDay() / 1000;
    value.hasTime = true;
    return value.toText();
}

QVariant timeOfDay(const JetArguments& arguments)
{
    JetDateTime value;
    // A DayZero date with hasTime makes toText write 'HH:MM:SS' alone, the stored form of a time
    // without a date.
    value.date = JetDateTime::DayZero;
    value.secondsOfDay = QTime::currentTime().msecsSinceStartOfDay() / 1000;
    value.hasTime = true;
    return dateResult(arguments, value);
}

template <int (*Part)(const JetDateTime&)>
QVariant datePart(const JetArguments& arguments)
{
    // Returns NULL when argument 0 yields no date.
    const std::optional<JetDateTime> value = arguments.dateTime(0);
    return value ? QVariant(Part(*value)) : QVariant();
}

int yearOf(const JetDateTime& value)
{
    return value.date.year();
}
int monthOf(const JetDateTime& value)
{
    return value.date.month();
}
int dayOf(const JetDateTime& value)
{
    return value.date.day();
}
int hourOf(const JetDateTime& value)
{
    return value.secondsOfDay / 3600;
}
int minuteOf(const JetDateTime& value)
{
    return value.secondsOfDay / 60 % 60;
}
int secondOf(const JetDateTime& value)
{
    return value.secondsOfDay % 60;
}

QVariant weekday(const JetArguments& arguments)
{
    const std::optional<JetDateTime> value = arguments.dateTime(0);
    if (!value)
        return {};
    return weekdayNumber(value->date, firstDayArgument(arguments, 1));
}

QString intervalArgument(const JetArguments& arguments, int index)
{
    // The interval is trimmed and compared in lower case, so " YYYY " is accepted.
    const QString interval = arguments.text(index).trimmed().toLower();
    static const QStringList known = {"yyyy", "q", "m", "y", "d", "w", "ww", "h", "n", "s"};
    if (!known.contains(interval))
        arguments.fail(QStringLiteral("无效的时间间隔“%1”").arg(interval));
    return interval;
}

QVariant dateAdd(const JetArguments& arguments)
{
    // Any NULL argument makes the result NULL.
    if (arguments.anyNull())
        return {};
    const QString interval = intervalArgument(arguments, 0);
    const qint64 amount = arguments.wholeNumber(1);
    const std::optional<JetDateTime> start = arguments.dateTime(2);
    if (!start)
        return {};
    // Amounts beyond 4,000,000,000 in either direction are refused before any multiplication by
    // months, weeks or seconds.
    if (std::abs(amount) > 4000000000LL)
        arguments.fail(QStringLiteral("日期超出范围"));
    JetDateTime result = *start;
    if (interval == QLatin1String("yyyy")) {
        // addMonths keeps the day when it exists and otherwise takes the month's last day:
        // 2005-01-31 with "m" 1 gives 2005-02-28.
        result.date = start->date.addMonths(int(amount * 12));
    } else if (interval == QLatin1String("q")) {
        result.date = start->date.addMonths(int(amount * 3));
    } else if (interval == QLatin1String("m")) {
        result.date = start->date.addMonths(int(amount));
    } else if (interval == QLatin1String("ww")) {
        result.date = start->date.addDays(amount * 7);
    } else if (interval == QLatin1String("y") || interval == QLatin1String("d") ||
               interval == QLatin1String("w")) {
        // The day-of-year and weekday intervals add whole days, just like "d".
        result.date = start->date.addDays(amount);
    } else {
        const qint64 unit = interval == QLatin1String("h") ? 3600 : interval == QLatin1String("n") ? 60 : 1;
        // Hours, minutes and seconds are added to the total seconds, so they carry over midnight:
        // 23:30 plus "h" 1 gives 00:30 the next day. Passing true keeps the time in the text even
        // when it lands on 00:00:00.
        result = JetDateTime::fromTotalSeconds(start->totalSeconds() + amount * unit, true);
    }
    return dateResult(arguments, result);
}

// The week a day falls in, counted in boundaries of firstDay.
qint64 weekIndex(const QDate& date, int firstDay)
{
    // Subtracting the days since the week's first day gives that first day's Julian number. All
    // week starts share one remainder modulo 7, so dividing by 7 numbers consecutive weeks
    // consecutively.
    const qint64 day = date.toJulianDay();
    return floorDivide(day - (weekdayNumber(date, firstDay) - 1), 7);
}

// Jet counts the boundaries crossed between the two moments, not whole units elapsed.
QVariant dateDiff(const JetArguments& arguments)
{
    // Only a NULL interval is checked up front; dates that yield no value make the result NULL
    // below.
    if (arguments.isNull(0))
        return {};
    const QString interval = intervalArgument(arguments, 0);
    const std::optional<JetDateTime> first = arguments.dateTime(1);
    const std::optional<JetDateTime> second = arguments.dateTime(2);
    if (!first || !second)
        return {};
    const QDate a = first->date;
    const QDate b = second->date;
    if (interval == QLatin1String("yyyy"))
        return b.year() - a.year();
    if (interval == QLatin1String("q"))
        return (b.year() * 4 + (b.month() - 1) / 3) - (a.year() * 4 + (a.month() - 1) / 3);
    if (interval == QLatin1String("m"))
        return (b.year() * 12 + b.month()) - (a.year() * 12 + a.month());
    if (interval == QLatin1String("y") || interval == QLatin1String("d"))
        return a.daysTo(b);
    // Counts whole seven-day spans, truncated toward zero: -8 days gives -1.
    if (interval == QLatin1String("w"))
        return a.daysTo(b) / 7;
    if (interval == QLatin1String("ww")) {
        const int firstDay = firstDayArgument(arguments, 3);
        // Counts the firstDay week boundaries crossed: with firstDay 1, a Saturday to the next
        // Sunday gives 1.
        return weekIndex(b, firstDay) - weekIndex(a, firstDay);
    }
    const qint64 unit = interval == QLatin1String("h") ? 3600 : interval == QLatin1String("n") ? 60 : 1;
    // Takes the floor of each moment's total seconds per unit, so 10:59:59 to 11:00:00 with "h"
    // gives 1.
    return floorDivide(second->totalSeconds(), unit) - floorDivide(first->totalSeconds(), unit);
}

// Months and days beyond their range carry over, as Jet's DateSerial does: (2005, 13, 1) is
// 2006-01-01 and day 0 is the previous month's last day. Years 0 to 29 are 2000s, 30 to 99 1900s.
QVariant dateSerial(const JetArguments& arguments)
{
    // Any NULL argument makes the result NULL.
    if (arguments.anyNull())
        return {};
    qint64 year = arguments.wholeNumber(0);
    const qint64 month = arguments.wholeNumber(1);
    const qint64 day = arguments.wholeNumber(2);
    if (year >= 0 && year < 30)
        year += 2000;
    else if (year >= 30 && year < 100)
        year += 1900;
    // The year is checked after the two-digit mapping. The month and day bounds keep the int
    // conversions and the date arithmetic below in range.
    if (year < 100 || year > 9999 || std::abs(month) > 120000 || std::abs(day) > 3650000)
        arguments.fail(QStringLiteral("日期超出范围"));
    JetDateTime value;
    // Counting from January 1 lets months and days overflow in both directions: (2005, 3, 0) is
    // 2005-03-01 minus one day, 2005-02-28.
    value.date = QDate(int(year), 1, 1).addMonths(int(month - 1)).addDays(day - 1);
    return dateResult(arguments, value);
}

QVariant dateValue(const JetArguments& arguments)
{
    std::optional<JetDateTime> value = arguments.dateTime(0);
    if (!value)
        return {};
    // Drops any time part, so the text is always date-only.
    value->secondsOfDay = 0;
    value->hasTime = false;
    return dateResult(arguments, *value);
}

QVariant toDate(const JetArguments& arguments)
{
    const std::optional<JetDateTime> value = arguments.dateTime(0);
    // Re-renders a readable value in storage text after the range check.
    return value ? dateResult(arguments, *value) : QVariant();
}

} // namespace

void registerJetDateFunctions(sqlite3* handle)
{
    // Date() and Time() replace only the engine's argument-less forms (which give UTC); date(x)
    // and time(x) stay the engine's.
    registerJetFunction<today>(handle, "Date", {0}, Purity::Volatile);
    registerJetFunction<now>(handle, "Now", {0}, Purity::Volatile);
    registerJetFunction<timeOfDay>(handle, "Time", {0}, Purity::Volatile);
    // Year through Second share datePart, which reads argument 0 and passes it to the named part
    // function.
    registerJetFunction<datePart<yearOf>>(handle, "Year", {1});
    registerJetFunction<datePart<monthOf>>(handle, "Month", {1});
    registerJetFunction<datePart<dayOf>>(handle, "Day", {1});
    registerJetFunction<datePart<hourOf>>(handle, "Hour", {1});
    registerJetFunction<datePart<minuteOf>>(handle, "Minute", {1});
    registerJetFunction<datePart<secondOf>>(handle, "Second", {1});
    registerJetFunction<weekday>(handle, "Weekday", {1, 2});
    registerJetFunction<dateAdd>(handle, "DateAdd", {3});
    registerJetFunction<dateDiff>(handle, "DateDiff", {3, 4, 5});
    registerJetFunction<dateSerial>(handle, "DateSerial", {3});
    registerJetFunction<dateValue>(handle, "DateValue", {1});
    registerJetFunction<toDate>(handle, "CDate", {1});
}

} // namespace dorvex::db
