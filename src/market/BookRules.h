#pragma once

#include "app/DataCheck.h"

namespace dorvex::market {

// The market's rules of its books for the data check: bill lines with their bill and no more of
// them than the form holds, bills for a stall that exists, money in whole fen, leases that end
// after they start, let stalls with their dates.
QList<BookRule> marketBookRules();

} // namespace dorvex::market
