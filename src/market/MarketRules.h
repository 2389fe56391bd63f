#pragma once

namespace dorvex::market {

// Registers the market's rules with the catalogue's generic editing: a stall saved in the table
// editor gets the sort key of its number, and a receipt or invoice without a number is refused
// with our own message. Start-up calls it once; again is harmless.
void RegisterMarketRules();

} // namespace dorvex::market
