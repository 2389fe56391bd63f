#pragma once

#include <QtGlobal>
#include <string>

namespace dorvex::text {

using UInt128 = unsigned __int128;

// An exact decimal number: sign and digits × 10^exponent. Money and number pictures round
// through it, so that a double like 2.675 rounds the way its written form says (2.68).
struct Decimal
{
    bool negative = false;
    std::string digits = "0"; // decimal digits of the magnitude, never empty
    int exponent = 0;

    // The shortest decimal that reads back as the same double. The value must be finite.
    static Decimal fromDouble(double value);
    // units × 10^exponent.
    static Decimal fromUnits(qint64 units, int exponent);
    // magnitude × factor digits, keeping both exponents; used for exact products.
    static Decimal product(qint64 units, int unitsExponent, const Decimal& factor);
};

// The magnitude × 10^decimals rounded half away from zero, as integer digits without
// leading zeros ("0" for zero).
std::string roundedDigits(const Decimal& value, int decimals);

} // namespace dorvex::text
