/*
 * Implements Jet's Format function over a value and a picture string. jetFormat lowercases the
 * picture to recognise named formats, then reads it into characters marked quoted or not. It
 * formats as a number when any unquoted 0 or # appears, as a date when any date letter appears,
 * and otherwise returns the value's plain text. Date pictures are grouped into runs of one letter,
 * each drawn by datePieceText. Number pictures split into up to three sections, each laid out by
 * layoutOf before digits are rounded and placed. The format wrapper adapts this to an SQL function
 * registered on a session.
 */
#include "platform/db/JetFormat.h"

#include "platform/db/DecimalRounding.h"
#include "platform/db/JetDateTime.h"
#include "platform/db/JetFunctionSupport.h"

#include <QHash>
#include <cmath>

namespace dorvex::db {

namespace {

// One character of a picture; quoted ones ("..." or \x) are always literal.
struct PictureChar
{
    QChar c;
    bool quoted = false;

    // Compares case-insensitively against a lowercase letter, so callers must pass lowercase; a
    // quoted character never matches, which is how a quoted d stays literal text.
    bool is(char wanted) const { return !quoted && c.toLower() == QLatin1Char(wanted); }
};
using Picture = QList<PictureChar>;

// A backslash quotes the one character after it, and a trailing backslash stays ordinary; a double
// quote opens a run that ends at the next double quote, both quotes dropped, or at the end of the
// text if unclosed. Example: yy"年" gives y, y and a quoted 年.
Picture readPicture(const QString& text)
{
    Picture picture;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            picture.append({text.at(++i), true});
        } else if (c == QLatin1Char('"')) {
            while (++i < text.size() && text.at(i) != QLatin1Char('"'))
                picture.append({text.at(i), true});
        } else {
            picture.append({c, false});
        }
    }
    return picture;
}

// True when some unquoted character matches any of the given lowercase letters; quoted characters
// never match.
bool hasAny(const Picture& picture, const char* letters)
{
    for (const PictureChar& item : picture) {
        for (const char* letter = letters; *letter != 0; ++letter) {
            if (item.is(*letter))
                return true;
        }
    }
    return false;
}

// ---- dates ----

struct DatePiece
{
    // The letter is lowercase; after the minutes pass in datePieces an 'm' may have become 'n'.
    QChar letter; // 0 for literal text, 'a' for AM/PM
    int count = 0;
    // Literal text for a letter-less piece, or the original five AM/PM characters, whose first
    // character's case later picks am/pm or AM/PM.
    QString text;
};

// Matches a, m, /, p, m in any case, each unquoted, from index at; returns false if the picture
// ends first.
bool startsAmPm(const Picture& picture, qsizetype at)
{
    static const char pattern[] = "am/pm";
    for (qsizetype k = 0; k < 5; ++k) {
        if (at + k >= picture.size() || !picture.at(at + k).is(pattern[k]))
            return false;
    }
    return true;
}

// Merges consecutive equal letters into one piece, so mmmm is one 'm' piece with count 4, and
// merges consecutive literal characters, quoted letters included, into one text piece.
QList<DatePiece> datePieces(const Picture& picture)
{
    static const QString letters = QStringLiteral("ymdhnsqw");
    QList<DatePiece> pieces;
    for (qsizetype i = 0; i < picture.size(); ++i) {
        const PictureChar& item = picture.at(i);
        const QChar lower = item.c.toLower();
        if (!item.quoted && startsAmPm(picture, i)) {
            pieces.append({QLatin1Char('a'), 5, QString()});
            for (qsizetype k = 0; k < 5; ++k)
                pieces.back().text += picture.at(i + k).c;
            // Skips the other four AM/PM characters, which startsAmPm has already checked exist.
            i += 4;
        } else if (!item.quoted && letters.contains(lower)) {
            if (!pieces.isEmpty() && pieces.back().letter == lower)
                ++pieces.back().count;
            else
                pieces.append({lower, 1, QString()});
        } else if (!pieces.isEmpty() && pieces.back().letter.isNull()) {
            pieces.back().text += item.c;
        } else {
            pieces.append({QChar(), 0, QString(item.c)});
        }
    }
    // m right after an hour, or right before seconds, is minutes.
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // Runs of three or more m are month names and never become minutes.
        if (pieces[i].letter != QLatin1Char('m') || pieces[i].count > 2)
            continue;
        // Looks past literal pieces to the nearest piece with a letter in the given direction; an
        // AM/PM piece counts as a letter, so in h AM/PM m the m stays a month.
        auto neighbour = [&](qsizetype from, int step) -> QChar {
            for (qsizetype k = from + step; k >= 0 && k < pieces.size(); k += step) {
                if (!pieces[k].letter.isNull())
                    return pieces[k].letter;
            }
            return QChar();
        };
        // Example: hh:mm gives h, ':', m and the m becomes n; in yyyy-mm-dd no h precedes and no s
        // follows, so it stays the month.
        if (neighbour(i, -1) == QLatin1Char('h') || neighbour(i, 1) == QLatin1Char('s'))
            pieces[i].letter = QLatin1Char('n');
    }
    return pieces;
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString chineseNumber(int value)
{
    static const QStringList digits = {"",   "一", "二", "三", "四",   "五",  "六",
                                       "七", "八", "九", "十", "十一", "十二"};
    // Indexes 1 to 12 give the month numeral; QStringList::value gives an empty string for any
    // other index.
    return digits.value(value);
}

QString weekdayName(const QDate& date, bool full)
{
    static const QStringList days = {"日", "一", "二", "三", "四", "五", "六"};
    // Qt numbers Monday 1 to Sunday 7, so % 7 puts Sunday at index 0.
    return (full ? QStringLiteral("星期") : QStringLiteral("周")) + days.at(date.dayOfWeek() % 7);
}

QString datePieceText(const DatePiece& piece, const JetDateTime& value, bool twelveHour);

QString formatDate(const JetDateTime& value, const QString& pictureText)
{
    const QList<DatePiece> pieces = datePieces(readPicture(pictureText));
    // An AM/PM piece anywhere in the picture, before or after the hours, switches every hour piece
    // to the 12-hour clock.
    bool twelveHour = false;
    for (const DatePiece& piece : pieces)
        twelveHour = twelveHour || piece.letter == QLatin1Char('a');
    QString out;
    for (const DatePiece& piece : pieces)
        out += datePieceText(piece, value, twelveHour);
    return out;
}

QString datePieceText(const DatePiece& piece, const JetDateTime& value, bool twelveHour)
{
    const QDate& date = value.date;
    // Hour, minute and second all come from secondsOfDay; for example 45296 gives hour 12, minute
    // 34, second 56.
    const int hour = value.secondsOfDay / 3600;
    const int count = piece.count;
    switch (piece.letter.unicode()) {
    case 0:
        return piece.text;
    case 'a': {
        // Only the first AM/PM character's case decides, so Am/pm gives AM or PM.
        const bool upper = piece.text.at(0).isUpper();
        const QString half = hour < 12 ? QStringLiteral("am") : QStringLiteral("pm");
        return upper ? half.toUpper() : half;
    }
    case 'y':
        // A single y is the day of the year; three or more y give the full year.
        if (count == 1)
            return QString::number(date.dayOfYear());
        return count == 2 ? twoDigits(date.year() % 100) : QString::number(date.year());
    case 'm':
        if (count >= 3)
            return chineseNumber(date.month()) + QStringLiteral("月");
        return count == 2 ? twoDigits(date.month()) : QString::number(date.month());
    case 'd':
        // Five and six d expand to the short and long date pictures, formatted recursively on the
        // same value.
        if (count == 5)
            return formatDate(value, QStringLiteral("yyyy.mm.dd"));
        if (count >= 6)
            return formatDate(value, QStringLiteral("yyyy年m月d日"));
        if (count >= 3)
            return weekdayName(date, count == 4);
        return count == 2 ? twoDigits(date.day()) : QString::number(date.day());
    case 'h': {
        // On the 12-hour clock hours 0 and 12 both show 12, and 13 shows 1.
        const int shown = twelveHour ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
        return count >= 2 ? twoDigits(shown) : QString::number(shown);
    }
    case 'n':
        return count >= 2 ? twoDigits(value.secondsOfDay / 60 % 60)
                          : QString::number(value.secondsOfDay / 60 % 60);
    case 's':
        return count >= 2 ? twoDigits(value.secondsOfDay % 60) : QString::number(value.secondsOfDay % 60);
    case 'q':
        // Months 1 to 3 give quarter 1, months 10 to 12 give 4.
        return QString::number((date.month() - 1) / 3 + 1);
    case 'w':
        if (count >= 2)
            return QString::number((date.dayOfYear() - 1 + QDate(date.year(), 1, 1).dayOfWeek() % 7) / 7 + 1);
        // Weekday counted from Sunday as 1 to Saturday as 7.
        return QString::number(date.dayOfWeek() % 7 + 1);
    default:
        return QString();
    }
}

QString generalDate(const JetDateTime& value)
{
    // A value with no time shows only the date; a time on JetDateTime::DayZero shows only the
    // time.
    if (!value.hasTime)
        return formatDate(value, QStringLiteral("yyyy.mm.dd"));
    if (value.date == JetDateTime::DayZero)
        return formatDate(value, QStringLiteral("hh:nn:ss"));
    return formatDate(value, QStringLiteral("yyyy.mm.dd hh:nn:ss"));
}

// ---- numbers ----

QList<Picture> sections(const Picture& picture)
{
    // Starts with one empty section so text before any ; lands in section 0; the picture 0;;z
    // gives three sections, the middle one empty.
    QList<Picture> result(1);
    for (const PictureChar& item : picture) {
        if (item.is(';'))
            result.append(Picture());
        else
            result.back().append(item);
    }
    return result;
}

bool isDigitPlace(const PictureChar& item)
{
    return item.is('0') || item.is('#');
}

struct NumberLayout
{
    Picture integerPart; // places and literals before the point, commas taken out
    Picture fractionPart;
    bool hasPoint = false;
    bool grouping = false;
    // Each comma after the last integer place divides by 1000 once.
    int thousandsScaling = 0;
    // Counts unquoted % anywhere in the section; each multiplies by 100, and the % itself stays in
    // the output as a literal.
    int percent = 0;
};

NumberLayout layoutOf(const Picture& section)
{
    NumberLayout layout;
    // Only the first unquoted point splits integer from fraction; a later point is kept as a
    // fraction literal.
    qsizetype point = -1;
    for (qsizetype i = 0; i < section.size(); ++i) {
        if (section.at(i).is('.')) {
            point = i;
            break;
        }
    }
    const qsizetype integerEnd = point < 0 ? section.size() : point;
    qsizetype lastPlace = -1;
    for (qsizetype i = 0; i < integerEnd; ++i) {
        if (isDigitPlace(section.at(i)))
            lastPlace = i;
    }
    for (qsizetype i = 0; i < section.size(); ++i) {
        const PictureChar& item = section.at(i);
        if (item.is('%'))
            ++layout.percent;
        if (i == point)
            continue;
        if (i < integerEnd && item.is(',')) {
            // A comma among places groups; commas right after the last place divide by 1000.
            qsizetype k = i + 1;
            while (k < integerEnd && section.at(k).is(','))
                ++k;
            // Example: in #,##0,, the first comma lies before the last place and turns on
            // grouping, while the two trailing commas each add a scaling step, dividing by a
            // million. Commas after the point fall through as fraction literals.
            if (i > lastPlace && (k == integerEnd || !isDigitPlace(section.at(k))))
                ++layout.thousandsScaling;
            else if (i < lastPlace)
                layout.grouping = true;
            continue;
        }
        (i < integerEnd ? layout.integerPart : layout.fractionPart).append(item);
    }
    layout.hasPoint = point >= 0;
    return layout;
}

QString formatNumberSection(double magnitude, const Picture& section, bool withSign)
{
    const NumberLayout layout = layoutOf(section);
    // Example: 0.00% with 0.125 scales to 12.5; #,##0, with 1234567 scales to 1234.567.
    double scaled = magnitude * std::pow(100.0, layout.percent) / std::pow(1000.0, layout.thousandsScaling);

    int fractionPlaces = 0;
    // Ends as the position, counted from 1, of the last 0 place in the fraction; places after it
    // are optional # places.
    int fractionZeros = 0;
    for (const PictureChar& item : layout.fractionPart) {
        if (isDigitPlace(item)) {
            ++fractionPlaces;
            if (item.is('0'))
                fractionZeros = fractionPlaces;
        }
    }
    const DecimalDigits rounded = roundToDecimals(scaled, fractionPlaces, TieBreak::AwayFromZero);
    QString fraction = rounded.fraction;
    // Trailing zeros are trimmed only from the optional # places: 0.0# with 1.5 rounds to fraction
    // 50 and shows 1.5, while 0.00 keeps 1.50.
    while (fraction.size() > fractionZeros && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);

    Picture integerPart = layout.integerPart;
    qsizetype firstZero = -1;
    int places = 0;
    for (qsizetype i = 0; i < integerPart.size(); ++i) {
        if (isDigitPlace(integerPart.at(i))) {
            ++places;
            if (firstZero < 0 && integerPart.at(i).is('0'))
                firstZero = i;
        }
    }
    // A section with no integer place, such as .00, gets one # so the integer digits still have a
    // place.
    if (places == 0) {
        integerPart.append({QLatin1Char('#'), false});
        places = 1;
    }
    // Every place from the first 0 onward must show a digit, so the integer is left-padded with
    // zeros to that count, while # places before it show nothing once digits run out. Example: 000
    // with 7 gives 007.
    int minimumDigits = 0;
    for (qsizetype i = firstZero < 0 ? integerPart.size() : firstZero; i < integerPart.size(); ++i)
        minimumDigits += isDigitPlace(integerPart.at(i)) ? 1 : 0;
    QString digits = rounded.integer;
    if (digits.size() < minimumDigits)
        digits.prepend(QString(minimumDigits - digits.size(), QLatin1Char('0')));

    // Fill the places from the right; the leftmost place takes every digit left over.
    QString integerText;
    qsizetype remaining = digits.size();
    int emitted = 0;
    // Counts emitted digits from the right and puts a comma before every third, so only digits are
    // grouped, never literals.
    auto emitDigit = [&]() {
        if (layout.grouping && emitted > 0 && emitted % 3 == 0)
            integerText.prepend(QLatin1Char(','));
        integerText.prepend(digits.at(--remaining));
        ++emitted;
    };
    int placesLeft = places;
    for (qsizetype i = integerPart.size() - 1; i >= 0; --i) {
        const PictureChar& item = integerPart.at(i);
        if (!isDigitPlace(item)) {
            integerText.prepend(item.c);
            continue;
        }
        // The leftmost place, reached last, takes every digit still left, so a value wider than
        // the picture is never cut. Example: #,##0 with 1234567 gives 1,234,567.
        if (--placesLeft == 0) {
            while (remaining > 0)
                emitDigit();
        } else if (remaining > 0) {
            emitDigit();
        }
    }

    QString fractionText;
    qsizetype fractionIndex = 0;
    for (const PictureChar& item : layout.fractionPart) {
        // Fraction digits fill places left to right; places beyond the trimmed fraction show
        // nothing, while literals always appear.
        if (!isDigitPlace(item))
            fractionText += item.c;
        else if (fractionIndex < fraction.size())
            fractionText += fraction.at(fractionIndex++);
    }
    // A negative amount that rounds to zero shows no sign.
    const QString sign = withSign && !rounded.isZero() ? QStringLiteral("-") : QString();
    // The point is written whenever the section has one, even when no fraction digit follows.
    return sign + integerText + (layout.hasPoint ? QStringLiteral(".") : QString()) + fractionText;
}

QString formatNumber(double value, const QString& pictureText)
{
    // Infinity and NaN ignore the picture and use the general number text.
    if (!std::isfinite(value))
        return jetNumberText(value);
    const QList<Picture> parts = sections(readPicture(pictureText));
    const Picture& positive = parts.at(0);
    // A non-empty negative section formats the magnitude with no sign, since that section supplies
    // its own text; an empty one, as in 0;;z, falls back to the first section with a minus sign.
    if (value < 0 && parts.size() > 1 && !parts.at(1).isEmpty())
        return formatNumberSection(-value, parts.at(1), false);
    if (value == 0 && parts.size() > 2 && !parts.at(2).isEmpty())
        return formatNumberSection(0, parts.at(2), false);
    return formatNumberSection(std::abs(value), positive, value < 0);
}

// ---- the value ----

std::optional<double> numberOf(const QVariant& value)
{
    // Integers and doubles convert directly; any other type, text included, must parse as a number
    // after trimming or yields no number.
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int ||
        value.typeId() == QMetaType::Double)
        return value.toDouble();
    bool ok = false;
    const double number = value.toString().trimmed().toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

std::optional<JetDateTime> dateOf(const QVariant& value)
{
    // Text must parse as a valid Jet date; anything else is read as a double and passed to
    // JetDateTime::fromSerial.
    if (value.typeId() == QMetaType::QString) {
        const std::optional<JetDateTime> parsed = parseJetDateTime(value.toString());
        return parsed && parsed->isValid() ? parsed : std::nullopt;
    }
    return JetDateTime::fromSerial(value.toDouble());
}

QString plainText(const QVariant& value)
{
    // Doubles use Jet's number text, so whole values show no decimal part.
    if (value.typeId() == QMetaType::Double)
        return jetNumberText(value.toDouble());
    return value.toString();
}

const QHash<QString, QString>& namedPictures()
{
    // Keys are lowercase because jetFormat looks names up with the trimmed, lowercased picture.
    static const QHash<QString, QString> named = {
        {QStringLiteral("short date"), QStringLiteral("yyyy.mm.dd")},
        {QStringLiteral("long date"), QStringLiteral("yyyy年m月d日")},
        {QStringLiteral("long time"), QStringLiteral("hh:nn:ss")},
        {QStringLiteral("short time"), QStringLiteral("hh:nn")},
        {QStringLiteral("fixed"), QStringLiteral("0.00")},
        {QStringLiteral("standard"), QStringLiteral("#,##0.00")},
        {QStringLiteral("percent"), QStringLiteral("0.00%")},
    };
    return named;
}

} // namespace

QString jetFormat(const QVariant& value, const QString& picture)
{
    const QString name = picture.trimmed().toLower();
    if (name.isEmpty() || name == QLatin1String("general number")) {
        const std::optional<double> number = numberOf(value);
        // An empty picture gives the plain text even for numbers, while General Number formats
        // anything that reads as a number, numeric text such as " 12 " included.
        return number && name == QLatin1String("general number") ? jetNumberText(*number) : plainText(value);
    }
    if (name == QLatin1String("general date")) {
        const std::optional<JetDateTime> date = dateOf(value);
        return date ? generalDate(*date) : plainText(value);
    }
    // An unknown name falls back to the picture exactly as given, untrimmed and in its own case.
    const QString pictureText = namedPictures().value(name, picture);
    const Picture parsed = readPicture(pictureText);
    // The number test runs first, so a picture holding both digit places and date letters formats
    // a number; a picture with neither returns the plain text.
    if (hasAny(parsed, "0#")) {
        const std::optional<double> number = numberOf(value);
        return number ? formatNumber(*number, pictureText) : plainText(value);
    }
    if (hasAny(parsed, "ymdhnsqw")) {
        const std::optional<JetDateTime> date = dateOf(value);
        return date ? formatDate(*date, pictureText) : plainText(value);
    }
    return plainText(value);
}

namespace {

QVariant format(const JetArguments& arguments)
{
    // A Null value returns Null; a missing or Null picture becomes empty, which gives the plain
    // text.
    if (arguments.isNull(0))
        return {};
    const QString picture = arguments.count() > 1 && !arguments.isNull(1) ? arguments.text(1) : QString();
    return jetFormat(arguments.value(0), picture);
}

} // namespace

void registerJetFormatFunction(sqlite3* handle)
{
    // Format accepts one to four arguments, but only the first two are read.
    registerJetFunction<format>(handle, "Format", {1, 2, 3, 4});
}

} // namespace dorvex::db
