/*
 * Implements the fixed-point money type. Every value enters as a Decimal, is rounded by
 * roundedDigits to whole ten-thousandths, and is checked against qint64 by fromRounded before it
 * becomes units. Arithmetic stays in integers with overflow-checked builtins, and formatting goes
 * back through a Decimal scaled by 10^-4.
 */
#include "platform/text/Currency.h"

#include "platform/error/AppError.h"
#include "platform/text/Decimal.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace dorvex {

namespace {

constexpr int Places = 4;

[[noreturn]] void throwOutOfRange()
{
    throw AppError(QStringLiteral("金额超出允许的范围"));
}

// Accumulates the rounded digits one at a time and throws as soon as the magnitude passes the
// qint64 maximum, so an oversized amount never wraps. The sign comes from the Decimal afterwards.
Currency fromRounded(const text::Decimal& value, int decimals)
{
    const std::string digits = text::roundedDigits(value, decimals);
    text::UInt128 magnitude = 0;
    for (const char digit : digits) {
        magnitude = magnitude * 10 + unsigned(digit - '0');
        if (magnitude > text::UInt128(std::numeric_limits<qint64>::max()))
            throwOutOfRange();
    }
    const qint64 units = qint64(magnitude);
    return Currency::fromUnits(value.negative ? -units : units);
}

} // namespace

Currency Currency::fromDouble(double value)
{
    if (!std::isfinite(value))
        throw AppError(QStringLiteral("金额不是有效的数值"));
    return fromRounded(text::Decimal::fromDouble(value), Places);
}

std::optional<Currency> Currency::parse(const QString& text)
{
    static const QRegularExpression plain(QStringLiteral("^\\s*([+-]?)([0-9]*)(?:\\.([0-9]*))?\\s*$"));
    const QRegularExpressionMatch match = plain.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QString whole = match.captured(2);
    QString fraction = match.captured(3);
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    // Zeros past 4 places are dropped first: "1.234500" becomes "1.2345" and is accepted, while
    // "1.23456" still has 5 places and is refused.
    while (fraction.size() > Places && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (fraction.size() > Places)
        return std::nullopt;

    text::Decimal decimal;
    // Example "-.5": digits "5" and exponent -1 round to 4 places as 5000 units, then negated to
    // -5000.
    decimal.negative = match.captured(1) == QLatin1String("-");
    decimal.digits = (whole + fraction).toStdString(); // never empty: checked above
    decimal.exponent = -int(fraction.size());
    // An amount too large for qint64 gives no value instead of an exception.
    try {
        return fromRounded(decimal, Places);
    } catch (const AppError&) {
        return std::nullopt;
    }
}

double Currency::toDouble() const
{
    return double(units_) / 10000.0;
}

QString Currency::toString(int decimals) const
{
    decimals = qMax(decimals, 0);
    const std::string digits = text::roundedDigits(text::Decimal::fromUnits(units_, -Places), decimals);
    // Padding to decimals+1 digits keeps one integer digit. Take 5 units at 2 decimals: the digits
    // round to "0", which gives "0.00". Take 123456 units: the digits become "1235", which gives
    // "12.35".
    QString result = QString::fromStdString(digits).rightJustified(decimals + 1, QLatin1Char('0'));
    if (decimals > 0)
        result.insert(result.size() - decimals, QLatin1Char('.'));
    // No minus sign once rounding reaches zero, so -5 units show as "0.00".
    if (units_ < 0 && digits != "0")
        result.prepend(QLatin1Char('-'));
    return result;
}

Currency Currency::operator+(Currency other) const
{
    qint64 sum = 0;
    if (__builtin_add_overflow(units_, other.units_, &sum))
        throwOutOfRange();
    return Currency(sum);
}

Currency Currency::operator-(Currency other) const
{
    qint64 difference = 0;
    if (__builtin_sub_overflow(units_, other.units_, &difference))
        throwOutOfRange();
    return Currency(difference);
}

Currency Currency::operator-() const
{
    // Subtracting from zero lets the overflow check catch negation of the smallest value.
    return Currency() - *this;
}

Currency Currency::operator*(qint64 factor) const
{
    qint64 product = 0;
    if (__builtin_mul_overflow(units_, factor, &product))
        throwOutOfRange();
    return Currency(product);
}

Currency Currency::multiplied(double factor) const
{
    if (!std::isfinite(factor))
        throw AppError(QStringLiteral("金额的乘数不是有效的数值"));
    // Units times the factor's exact digits, rounded to whole units, is the amount times the
    // factor at 4 places.
    return fromRounded(text::Decimal::product(units_, 0, text::Decimal::fromDouble(factor)), 0);
}

Currency Currency::multiplied(Currency factor) const
{
    // Both operands are in ten-thousandths, so one 10^-4 is removed: 10000 units times 20000 units
    // (1 × 2) gives 2·10^8 × 10^-4 = 20000 units.
    return fromRounded(text::Decimal::product(units_, -Places, text::Decimal::fromUnits(factor.units_, 0)),
                       0);
}

} // namespace dorvex
