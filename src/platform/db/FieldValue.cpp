/*
 * Converts values between four forms: cells as the engine stores them, QVariants of the normal
 * type for each FieldKind, row encodings and statement parameters, and plain text. convertValue is
 * the hub. normalizeValue wraps it with errors naming the field, and cellToVariant applies it to
 * stored cells, keeping the raw value when conversion fails. encodeValue goes the other way for
 * rows and EncodedValue, and bindableValue does the same for parameters. Money stays exact by
 * working in Currency units: whole amounts are stored as integers and fractional amounts as reals.
 * Dates are stored as ISO text but shown and parsed in the short date format.
 */
#include "platform/db/FieldValue.h"

#include "platform/error/AppError.h"
#include "platform/text/Currency.h"
#include "platform/text/NumberFormat.h"
#include "platform/text/ShortDate.h"

#include <QDateTime>
#include <cmath>
#include <limits>

namespace dorvex::db {

namespace {

// Currency units per whole amount: 12 is 120000 units, and 12.5 is 125000 units, which is not a
// multiple and so has no integer form.
constexpr qint64 UnitsPerWhole = 10000;
// Storage formats for date cells. ISO order sorts as text in date order, unlike the short date
// used for display.
constexpr char DateFormat[] = "yyyy-MM-dd";
constexpr char DateTimeFormat[] = "yyyy-MM-dd HH:mm:ss";

// Bool is not counted here; callers that accept it test for it on their own.
bool isIntegerType(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool isCurrency(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<Currency>();
}

bool isText(const QVariant& value)
{
    return value.typeId() == QMetaType::QString;
}

// Reads any numeric-looking input as a double. Bool gives 1 or 0 and text is trimmed, so " 3.5 "
// gives 3.5. Text reading as inf or nan, dates and byte arrays give nothing.
std::optional<double> asNumber(const QVariant& value)
{
    if (isIntegerType(value))
        return double(value.toLongLong());
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return value.toDouble();
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1.0 : 0.0;
    if (isCurrency(value))
        return value.value<Currency>().toDouble();
    if (isText(value)) {
        bool ok = false;
        const double number = value.toString().trimmed().toDouble(&ok);
        if (ok && std::isfinite(number))
            return number;
    }
    return std::nullopt;
}

std::optional<QVariant> toInteger(const QVariant& input)
{
    if (isIntegerType(input) || input.typeId() == QMetaType::Bool)
        return QVariant(input.toLongLong());
    if (isCurrency(input)) {
        const qint64 units = input.value<Currency>().units();
        // Only whole money converts: 125000 units leaves remainder 5000, so 12.5 fails instead of
        // being truncated to 12.
        if (units % UnitsPerWhole == 0)
            return QVariant(units / UnitsPerWhole);
        return std::nullopt;
    }
    // Text is tried as an integer first, so "9007199254740993" keeps all its digits, which a
    // double would round. Text such as "1e3" falls through and gives 1000.
    if (isText(input)) {
        bool ok = false;
        const qint64 number = input.toString().trimmed().toLongLong(&ok);
        if (ok)
            return QVariant(number);
    }
    const auto number = asNumber(input);
    // Rejects fractions, and keeps the cast below qint64's maximum of about 9.22e18.
    if (number && std::trunc(*number) == *number && std::fabs(*number) < 9.2e18)
        return QVariant(qint64(*number));
    return std::nullopt;
}

std::optional<QVariant> toCurrency(const QVariant& input)
{
    if (isCurrency(input))
        return input;
    if (isIntegerType(input)) {
        const qint64 whole = input.toLongLong();
        // The multiplication by 10000 must not overflow, so wholes above max/10000 (about 9.22e14)
        // are refused.
        if (std::llabs(whole) > std::numeric_limits<qint64>::max() / UnitsPerWhole)
            return std::nullopt;
        return QVariant::fromValue(Currency::fromUnits(whole * UnitsPerWhole));
    }
    if (isText(input)) {
        const auto parsed = Currency::parse(input.toString());
        return parsed ? std::optional<QVariant>(QVariant::fromValue(*parsed)) : std::nullopt;
    }
    const auto number = asNumber(input);
    // The same bound as the integer branch: 9.2e14 times 10000 stays under qint64's maximum.
    if (!number || std::fabs(*number) > 9.2e14)
        return std::nullopt;
    return QVariant::fromValue(Currency::fromDouble(*number));
}

// A date with an optional time of day. Kept apart from QDateTime, which consults the time zone
// files on every construction: a date column of a million rows must not.
std::optional<std::pair<QDate, QTime>> parseDateAndTime(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Splits at the first blank. "2005.03.08 14:30" gives a date and 14:30, and a date alone gives
    // midnight.
    const qsizetype blank = trimmed.indexOf(QLatin1Char(' '));
    const auto date = text::parseShortDate(blank < 0 ? trimmed : trimmed.left(blank));
    if (!date)
        return std::nullopt;
    if (blank < 0)
        return std::pair{*date, QTime(0, 0)};
    const QString timeText = trimmed.mid(blank + 1).trimmed();
    // A time part that matches none of the formats fails the whole parse instead of being dropped.
    // "H" takes one- or two-digit hours, and the .zzz form takes milliseconds.
    for (const char* format : {"H:mm:ss", "H:mm", "H:mm:ss.zzz"}) {
        const QTime time = QTime::fromString(timeText, QLatin1String(format));
        if (time.isValid())
            return std::pair{*date, time};
    }
    return std::nullopt;
}

std::optional<QDateTime> parseDateTime(const QString& text)
{
    const auto parts = parseDateAndTime(text);
    if (!parts)
        return std::nullopt;
    return QDateTime(parts->first, parts->second);
}

std::optional<QVariant> toDate(const QVariant& input)
{
    if (input.typeId() == QMetaType::QDate)
        return input.toDate().isValid() ? std::optional<QVariant>(input) : std::nullopt;
    if (input.typeId() == QMetaType::QDateTime)
        return QVariant(input.toDateTime().date());
    if (isText(input)) {
        const auto parts = parseDateAndTime(input.toString());
        if (parts)
            return QVariant(parts->first);
    }
    return std::nullopt;
}

std::optional<QVariant> toDateTime(const QVariant& input)
{
    if (input.typeId() == QMetaType::QDateTime)
        return input.toDateTime().isValid() ? std::optional<QVariant>(input) : std::nullopt;
    if (input.typeId() == QMetaType::QDate)
        return QVariant(QDateTime(input.toDate(), QTime(0, 0)));
    if (isText(input)) {
        const auto dateTime = parseDateTime(input.toString());
        if (dateTime)
            return QVariant(*dateTime);
    }
    return std::nullopt;
}

std::optional<QVariant> toBoolean(const QVariant& input)
{
    if (input.typeId() == QMetaType::Bool)
        return input;
    if (isText(input)) {
        const QString word = input.toString().trimmed().toLower();
        // Words are compared after trimming and lower-casing. "-1" counts as true, and any other
        // word fails instead of defaulting.
        static const QStringList yes = {"true", "yes", "t", "y", "1", "-1", "是"};
        static const QStringList no = {"false", "no", "f", "n", "0", "否"};
        if (yes.contains(word))
            return QVariant(true);
        if (no.contains(word))
            return QVariant(false);
        return std::nullopt;
    }
    const auto number = asNumber(input);
    // Numbers are true when nonzero, so 0.5 is true. Dates and byte arrays fail.
    return number ? std::optional<QVariant>(QVariant(*number != 0)) : std::nullopt;
}

// Widens every integer type to qint64 and float to double, so later type switches see only
// LongLong or Double. It always returns a value, which is why callers use .value() directly.
std::optional<QVariant> toNatural(const QVariant& input)
{
    if (isIntegerType(input))
        return QVariant(input.toLongLong());
    if (input.typeId() == QMetaType::Float)
        return QVariant(input.toDouble());
    return input;
}

// The expected kind as worded in error messages; the date kinds carry an example. String, Memo,
// Blob and Unknown share the text wording.
QString kindWord(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Integer:
        return QStringLiteral("整数");
    case FieldKind::Float:
        return QStringLiteral("数值");
    case FieldKind::Currency:
        return QStringLiteral("金额");
    case FieldKind::Date:
        return QStringLiteral("日期，形如 2005.03.01");
    case FieldKind::DateTime:
        return QStringLiteral("日期时间，形如 2005.03.01 14:30:00");
    case FieldKind::Boolean:
        return QStringLiteral("逻辑值（是/否）");
    default:
        return QStringLiteral("文本");
    }
}

QString numberText(double value)
{
    return text::formatNumber(value, QString());
}

} // namespace

std::optional<QVariant> convertValue(const QVariant& input, FieldKind kind)
{
    // A null input is NULL for every kind, before any kind-specific rule.
    if (input.isNull())
        return QVariant();
    // Blank text ("" or "  ") becomes NULL for typed kinds. For String, Memo and Unknown it is
    // kept as given.
    if (isText(input) && input.toString().trimmed().isEmpty() && kind != FieldKind::String &&
        kind != FieldKind::Memo && kind != FieldKind::Unknown)
        return QVariant();
    switch (kind) {
    case FieldKind::String:
    case FieldKind::Memo:
        // Non-text goes through valueText, so a QDate becomes short-date text and true becomes
        // "True".
        return QVariant(isText(input) ? input.toString() : valueText(toNatural(input).value()));
    case FieldKind::Integer:
        return toInteger(input);
    case FieldKind::Float: {
        const auto number = asNumber(input);
        return number ? std::optional<QVariant>(QVariant(*number)) : std::nullopt;
    }
    case FieldKind::Currency:
        return toCurrency(input);
    case FieldKind::Date:
        return toDate(input);
    case FieldKind::DateTime:
        return toDateTime(input);
    case FieldKind::Boolean:
        return toBoolean(input);
    case FieldKind::Blob:
        // Text assigned to a blob is stored as its UTF-8 bytes.
        return QVariant(isText(input) ? input.toString().toUtf8() : input.toByteArray());
    case FieldKind::Unknown:
        return toNatural(input);
    }
    return std::nullopt;
}

QVariant normalizeValue(const QVariant& input, FieldKind kind, const QString& fieldCaption, int size)
{
    const auto value = convertValue(input, kind);
    if (!value)
        throw AppError(QStringLiteral("“%1”的值“%2”无效，应为%3")
                           .arg(fieldCaption, valueText(toNatural(input).value()), kindWord(kind)));
    // Only String is limited, and size 0 means no limit. The length is counted in QString code
    // units.
    if (size > 0 && (kind == FieldKind::String) && value->toString().size() > size)
        throw AppError(QStringLiteral("“%1”的内容太长，最多 %2 个字符").arg(fieldCaption).arg(size));
    return *value;
}

// Text cells for text kinds, and blob cells for Blob or Unknown, return at once without
// conversion.
QVariant cellToVariant(const Cell& cell, FieldKind kind)
{
    QVariant natural;
    switch (cell.type) {
    case StorageClass::Null:
        return QVariant();
    case StorageClass::Integer:
        natural = QVariant(cell.integer);
        break;
    case StorageClass::Real:
        natural = QVariant(cell.real);
        break;
    case StorageClass::Text:
        natural = QVariant(QString::fromUtf8(cell.bytes));
        if (kind == FieldKind::String || kind == FieldKind::Memo || kind == FieldKind::Unknown)
            return natural;
        break;
    case StorageClass::Blob:
        natural = QVariant(cell.bytes.toByteArray());
        if (kind == FieldKind::Blob || kind == FieldKind::Unknown)
            return natural;
        break;
    }
    // A fractional real in an Integer column, such as 2.5, comes back as the double 2.5, since no
    // integer conversion can succeed for it.
    if (cell.type == StorageClass::Real && kind == FieldKind::Integer && std::trunc(cell.real) != cell.real)
        return natural;
    // A failed conversion keeps the engine value: text "abc" in an Integer column stays the
    // QString "abc".
    return convertValue(natural, kind).value_or(natural);
}

void encodeValue(RowEncoder& encoder, const QVariant& value, FieldKind kind)
{
    if (value.isNull()) {
        encoder.addNull();
        return;
    }
    // Whole money is stored as an integer, so 12.00 and an integer 12 give the same cell and
    // compare equal.
    if (isCurrency(value)) {
        const qint64 units = value.value<Currency>().units();
        if (units % UnitsPerWhole == 0)
            encoder.addInteger(units / UnitsPerWhole);
        else
            encoder.addReal(value.value<Currency>().toDouble());
        return;
    }
    switch (value.typeId()) {
    case QMetaType::QDate:
        encoder.addText(value.toDate().toString(QLatin1String(DateFormat)).toUtf8());
        return;
    case QMetaType::QDateTime:
        encoder.addText(value.toDateTime().toString(QLatin1String(DateTimeFormat)).toUtf8());
        return;
    case QMetaType::Bool:
        encoder.addInteger(value.toBool() ? 1 : 0);
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        encoder.addReal(value.toDouble());
        return;
    case QMetaType::QByteArray:
        // Bytes for a text column are stored as a text cell, not a blob, so they compare with
        // other text.
        if (kind == FieldKind::Blob || kind == FieldKind::Unknown)
            encoder.addBlob(value.toByteArray());
        else
            encoder.addText(value.toByteArray());
        return;
    default:
        // Integer types are stored as integers; anything else, such as QString, is stored as its
        // UTF-8 text.
        if (isIntegerType(value))
            encoder.addInteger(value.toLongLong());
        else
            encoder.addText(value.toString().toUtf8());
    }
}

QVariant bindableValue(const QVariant& value)
{
    if (!isCurrency(value))
        return value;
    const qint64 units = value.value<Currency>().units();
    // 12.00 money binds as the qint64 12 and 12.50 as the double 12.5; all other values pass
    // unchanged.
    if (units % UnitsPerWhole == 0)
        return QVariant(units / UnitsPerWhole);
    return QVariant(value.value<Currency>().toDouble());
}

QString valueText(const QVariant& value)
{
    if (value.isNull())
        return QString();
    if (isCurrency(value)) {
        // Trailing zeros and then a bare point are chopped, so a text such as 12.5000 becomes 12.5
        // and 12.0000 becomes 12.
        QString text = value.value<Currency>().toString(4);
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
        return text;
    }
    switch (value.typeId()) {
    case QMetaType::QDate:
        return text::shortDate(value.toDate());
    case QMetaType::QDateTime:
        // Short date plus HH:mm:ss, a form parseDateAndTime reads back through its "H:mm:ss"
        // format.
        return text::shortDate(value.toDateTime().date()) + QLatin1Char(' ') +
               value.toDateTime().time().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        // Infinite and NaN doubles skip the number formatter and use QString::number.
        return std::isfinite(value.toDouble()) ? numberText(value.toDouble())
                                               : QString::number(value.toDouble());
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}

QString cellText(const Cell& cell)
{
    switch (cell.type) {
    case StorageClass::Null:
        return QString();
    case StorageClass::Integer:
        return QString::number(cell.integer);
    case StorageClass::Real:
        // Reals go through valueText so cell text agrees with Field::asString for the same number.
        return valueText(cell.real);
    default:
        return QString::fromUtf8(cell.bytes);
    }
}

EncodedValue::EncodedValue(const QVariant& value, FieldKind kind)
{
    // Encoded exactly as a row would store the value, then read back, so compareCells sees the
    // literal in the same storage form as row cells.
    encodeValue(encoder_, value, kind);
    readCell(encoder_.data(), cell_);
}

} // namespace dorvex::db
