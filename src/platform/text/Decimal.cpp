/*
 * Turns doubles and scaled integers into digit-string decimals and rounds them without floating
 * point. fromDouble reads the shortest scientific text of the double, and product multiplies in
 * 128 bits. roundedDigits shifts by the exponent and rounds on the first dropped digit.
 */
#include "platform/text/Decimal.h"

#include <charconv>
#include <cstdlib>

namespace dorvex::text {

namespace {

// Builds the digits least significant first by repeated division, prepending each one.
std::string digitsOf(UInt128 value)
{
    if (value == 0)
        return "0";
    std::string digits;
    while (value != 0) {
        digits.insert(digits.begin(), char('0' + int(value % 10)));
        value /= 10;
    }
    return digits;
}

UInt128 magnitude(qint64 value)
{
    // Negating the smallest qint64 overflows; widen first.
    return value < 0 ? UInt128(-(__int128(value))) : UInt128(value);
}

} // namespace

Decimal Decimal::fromDouble(double value)
{
    // Scientific shortest form, e.g. "-2.675e+00": mantissa digits and a power of ten.
    char buffer[64];
    // Scientific format with no precision gives the shortest text that reads back as the same
    // double.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string text(buffer, result.ptr);

    Decimal decimal;
    decimal.negative = !text.empty() && text.front() == '-';
    const std::size_t ePos = text.find('e');
    // Example "-2.675e+00": mantissa "2.675", three fraction digits, digits "2675", exponent 0 - 3
    // = -3.
    std::string mantissa = text.substr(decimal.negative ? 1 : 0, ePos - (decimal.negative ? 1 : 0));
    const std::size_t point = mantissa.find('.');
    int fractionDigits = 0;
    if (point != std::string::npos) {
        fractionDigits = int(mantissa.size() - point - 1);
        mantissa.erase(point, 1);
    }
    decimal.digits = mantissa;
    decimal.exponent = std::atoi(text.c_str() + ePos + 1) - fractionDigits;
    return decimal;
}

Decimal Decimal::fromUnits(qint64 units, int exponent)
{
    Decimal decimal;
    decimal.negative = units < 0;
    decimal.digits = digitsOf(magnitude(units));
    decimal.exponent = exponent;
    return decimal;
}

Decimal Decimal::product(qint64 units, int unitsExponent, const Decimal& factor)
{
    // A double has at most 17 significant digits and a qint64 at most 19: the product fits in 128 bits.
    UInt128 factorValue = 0;
    for (const char digit : factor.digits)
        factorValue = factorValue * 10 + unsigned(digit - '0');

    Decimal decimal;
    decimal.digits = digitsOf(magnitude(units) * factorValue);
    // A zero product is never negative.
    decimal.negative = (units < 0) != factor.negative && decimal.digits != "0";
    decimal.exponent = unitsExponent + factor.exponent;
    return decimal;
}

std::string roundedDigits(const Decimal& value, int decimals)
{
    // Example 2675 × 10^-3 to 2 decimals: shift is -1, one digit is dropped, and since it is 5,
    // "267" rounds up to "268".
    const int shift = value.exponent + decimals;
    std::string digits;
    if (shift >= 0) {
        digits = value.digits + std::string(std::size_t(shift), '0');
    } else {
        const std::size_t dropped = std::size_t(-shift);
        // Only the first dropped digit decides, which rounds the magnitude half away from zero.
        // When more digits are dropped than exist, the result is 0.
        const bool roundUp =
            dropped <= value.digits.size() && value.digits[value.digits.size() - dropped] >= '5';
        digits = dropped < value.digits.size() ? value.digits.substr(0, value.digits.size() - dropped) : "0";
        if (roundUp) {
            int i = int(digits.size()) - 1;
            // Carries through trailing nines: "199" becomes "200", and "99" becomes "100" by a new
            // leading 1.
            while (i >= 0 && digits[std::size_t(i)] == '9')
                digits[std::size_t(i--)] = '0';
            if (i < 0)
                digits.insert(digits.begin(), '1');
            else
                ++digits[std::size_t(i)];
        }
    }
    // Strips leading zeros, including those left when rounding gives "0"; all zeros give "0".
    const std::size_t firstSignificant = digits.find_first_not_of('0');
    return firstSignificant == std::string::npos ? "0" : digits.substr(firstSignificant);
}

} // namespace dorvex::text
