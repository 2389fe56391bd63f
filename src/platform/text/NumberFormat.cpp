/*
 * Formats numbers and money through pictures made of 0 and # placeholders, a comma and a point.
 * shapeOf reads the picture once for digit limits. formatDecimal rounds the Decimal to the most
 * decimals the picture allows, then trims and groups the digits. It then walks the picture again
 * to place them among the literal text. Both public functions go through a Decimal first, so
 * rounding follows the value's written digits.
 */
#include "platform/text/NumberFormat.h"

#include "platform/text/Decimal.h"

#include <cmath>

namespace dorvex::text {

namespace {

bool isPlaceholder(QChar character)
{
    return character == QLatin1Char('0') || character == QLatin1Char('#');
}

bool isQuote(QChar character)
{
    return character == QLatin1Char('"') || character == QLatin1Char('\'');
}

// What a picture asks of the digits.
struct PictureShape
{
    qsizetype pointPosition = -1; // index of the decimal point, -1 without one
    // Integer placeholders counted from the first 0 onward: "#,##0" needs 1 digit, "#00" needs 2.
    int minIntegerDigits = 0;
    // Position of the last 0 among the decimal placeholders: "0.0#" has minimum 1 and maximum 2.
    int minDecimals = 0;
    int maxDecimals = 0;
    bool grouping = false;
};

PictureShape shapeOf(const QString& picture)
{
    PictureShape shape;
    bool integerZeroSeen = false;
    int decimalPlaceholders = 0;
    for (qsizetype i = 0; i < picture.size(); ++i) {
        const QChar character = picture.at(i);
        if (isQuote(character)) {
            // Quoted text runs to the matching quote, or to the end of the picture, and is skipped
            // here.
            const qsizetype close = picture.indexOf(character, i + 1);
            i = close < 0 ? picture.size() : close;
        } else if (character == QLatin1Char('.') && shape.pointPosition < 0) {
            shape.pointPosition = i;
        } else if (character == QLatin1Char(',') && shape.pointPosition < 0) {
            shape.grouping = true;
        } else if (isPlaceholder(character) && shape.pointPosition < 0) {
            integerZeroSeen = integerZeroSeen || character == QLatin1Char('0');
            if (integerZeroSeen)
                ++shape.minIntegerDigits;
        } else if (isPlaceholder(character)) {
            ++decimalPlaceholders;
            if (character == QLatin1Char('0'))
                shape.minDecimals = decimalPlaceholders;
        }
    }
    shape.maxDecimals = decimalPlaceholders;
    return shape;
}

QString grouped(const QString& digits)
{
    QString result;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // Commas fall where the count of remaining digits is a multiple of three: "1234567"
        // becomes "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            result += QLatin1Char(',');
        result += digits.at(i);
    }
    return result;
}

QString formatDecimal(const Decimal& value, const QString& picture)
{
    const PictureShape shape = shapeOf(picture);
    const QString digits = QString::fromStdString(roundedDigits(value, shape.maxDecimals))
                               .rightJustified(shape.maxDecimals + 1, QLatin1Char('0'));
    QString integerPart = digits.left(digits.size() - shape.maxDecimals);
    QString fraction = digits.right(shape.maxDecimals);
    while (integerPart.startsWith(QLatin1Char('0')))
        integerPart.remove(0, 1);
    // Leading zeros are stripped, then padded back only to minIntegerDigits, so 0.5 with "#.##"
    // gives ".5".
    integerPart = integerPart.rightJustified(shape.minIntegerDigits, QLatin1Char('0'));
    while (fraction.size() > shape.minDecimals && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (shape.grouping)
        integerPart = grouped(integerPart);
    // The sign shows only when the rounded digits are not all zero, so -0.001 with "0.00" gives
    // "0.00".
    const bool nonZero = digits.count(QLatin1Char('0')) != digits.size();
    if (value.negative && nonZero)
        integerPart.prepend(QLatin1Char('-'));

    // Walk the picture: literals stay where they are, the integer digits go where the first
    // placeholder stands and the decimals fill the placeholders after the point.
    QString result;
    bool integerWritten = false;
    qsizetype decimalIndex = 0;
    // The integer part is written once, at whichever comes first: the first integer placeholder or
    // the point.
    const auto writeInteger = [&] {
        if (!integerWritten)
            result += integerPart;
        integerWritten = true;
    };
    for (qsizetype i = 0; i < picture.size(); ++i) {
        const QChar character = picture.at(i);
        const bool inFraction = shape.pointPosition >= 0 && i > shape.pointPosition;
        if (isQuote(character)) {
            const qsizetype close = picture.indexOf(character, i + 1);
            const qsizetype end = close < 0 ? picture.size() : close;
            result += picture.mid(i + 1, end - i - 1);
            i = end;
        } else if (i == shape.pointPosition) {
            writeInteger();
            // The point is left out when every decimal was trimmed: 3 with "0.##" gives "3".
            if (!fraction.isEmpty())
                result += QLatin1Char('.');
        } else if (isPlaceholder(character) && !inFraction) {
            writeInteger();
        } else if (isPlaceholder(character)) {
            // Decimal placeholders past the trimmed fraction write nothing.
            if (decimalIndex < fraction.size())
                result += fraction.at(decimalIndex);
            ++decimalIndex;
        } else if (character != QLatin1Char(',')) {
            result += character;
        }
    }
    return result;
}

// As many decimals as the value needs.
const QString GeneralPicture = QStringLiteral("0.##################");

} // namespace

QString formatNumber(double value, const QString& picture)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    // Example 1234.5 with "#,##0.00": digits "123450", integer "1,234", fraction "50", giving
    // "1,234.50".
    return formatDecimal(Decimal::fromDouble(value), picture.isEmpty() ? GeneralPicture : picture);
}

QString formatCurrency(const Currency& value, const QString& picture)
{
    // Units are ten-thousandths, so the Decimal takes exponent -4.
    return formatDecimal(Decimal::fromUnits(value.units(), -4), picture.isEmpty() ? GeneralPicture : picture);
}

} // namespace dorvex::text
