#pragma once

#include <QString>

namespace dorvex::market {

// The sort key TWXH made from a stall number TWBH, so that stall 2 lists before stall 10:
// the text before the first digit stays as it is and the number part is padded with "0" to three
// digits, on both sides of a "-" when it has one. "A12" -> "A012", "B3-5" -> "B003-005",
// "1234" -> "1234", "ABC" -> "ABC", "" -> "".
QString stallSortKey(const QString& stallNumber);

} // namespace dorvex::market
