#pragma once

#include "platform/text/Currency.h"

#include <QString>

namespace dorvex::text {

// Number pictures, the one formatter of the system:
//   "0"           whole number                     1234.5  -> "1235"
//   "0.00"        fixed decimals                   2.675   -> "2.68"
//   "00000.00"    leading zeros to the given width 1234.5  -> "01234.50"
//   "0,"          thousands separators             1234567 -> "1,234,567"
//   "#,##0.00"    "#" is a digit shown only when needed; "0.##" drops trailing zeros
//   "总记录=0"    any other character is copied: 345 -> "总记录=345"
// Text between double or single quotes is copied without its quotes. Rounding is half away
// from zero, on the value as written (2.675 is 2.675, not the double just below it).
// An empty picture shows the value with as many decimals as it needs.
QString formatNumber(double value, const QString& picture);
QString formatCurrency(const Currency& value, const QString& picture);

} // namespace dorvex::text
