#include "market/ReceiptFeeRules.h"

namespace dorvex::market {

FeeLineChange feeLineChange(const QString& name, const std::optional<FeeEntry>& entry, const StallTerms& stall)
{
    FeeLineChange change;
    const QVariant empty;
    const bool areaPriced = stall.type == AreaPricedStallType;
    // Sanitation and heating change nothing when the fee has no row. With a row, only sanitation
    // takes the lease term (heating's is emptied), and quantity and unit are filled on area-priced
    // stalls and emptied on others.
    if (name == fee::Sanitation || name == fee::Heating) {
        if (entry) {
            change.price = entry->price;
            change.term = name == fee::Sanitation ? stall.leaseMonths : empty;
            change.quantity = areaPriced ? stall.floorArea : empty;
            change.unit = areaPriced ? entry->unit : empty;
        }
    } else if (name == fee::Security) {
        if (entry) {
            change.unit = entry->unit;
            change.price = entry->price;
        }
        // For security, term and quantity are set even without a fee row; only unit and price need
        // one.
        change.term = stall.leaseMonths;
        change.quantity = empty;
    } else if (name == fee::Water || name == fee::Electricity || name == fee::Fine) {
        if (entry) {
            change.unit = entry->unit;
            change.price = entry->price;
        }
        change.term = empty;
        change.quantity = empty;
    }
    return change;
}

std::optional<Currency> receiptLineAmount(const QString& name, qint64 term, double quantity, const Currency& price,
                                          bool areaPriced)
{
    // Term is applied before quantity: price 2.00, term 12 and quantity 15.5 give 24.00, then
    // 372.00.
    if (name == fee::Sanitation || name == fee::Heating)
        return areaPriced ? (price * term).multiplied(quantity) : price * term;
    if (name == fee::Security)
        return price * term;
    // Fixed tickets are priced here, but feeLineChange does not fill them, so their price and
    // quantity are the ones already on the line.
    if (name == fee::Water || name == fee::Electricity || name == fee::FixedTicket)
        return price.multiplied(quantity);
    if (name == fee::Fine)
        return price;
    return std::nullopt;
}

} // namespace dorvex::market
