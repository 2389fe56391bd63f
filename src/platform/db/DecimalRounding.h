#pragma once

#include <QString>

namespace dorvex::db {

enum class TieBreak { AwayFromZero, ToEven };

// A number rounded in decimal, as people (and Jet) see it: 2.675 rounds to 2.68 although the
// double nearest to it lies just below. integer has no leading zeros ("" for zero); fraction
// has exactly the requested number of digits.
struct DecimalDigits
{
    bool negative = false;
    QString integer;
    QString fraction;

    bool isZero() const;
    QString toText() const; // "-12.50", "0.5"
    double toDouble() const { return toText().toDouble(); }
};

// value must be finite; decimals >= 0. Works on the value's 15 significant digits.
DecimalDigits roundToDecimals(double value, int decimals, TieBreak tie);

} // namespace dorvex::db
