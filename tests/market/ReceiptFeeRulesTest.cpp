/*
 * Checks the receipt fee rules without a database. feeLineChange decides which line fields a
 * chosen fee fills from its fee-list entry and the stall's terms, leaves unchanged or empties.
 * receiptLineAmount computes each fee's amount from term, quantity, price and whether the stall is
 * priced by area, and it is compared as Currency so the amounts stay exact.
 */
#include "market/ReceiptFeeRules.h"

#include <gtest/gtest.h>

using namespace dorvex;
using namespace dorvex::market;

namespace {

Currency money(const char* text)
{
    // Every text passed here parses, so the result is dereferenced without a check.
    return *Currency::parse(QString::fromLatin1(text));
}

// "" for a value left as it was, "-" for one emptied, else the value's text.
QString shown(const std::optional<QVariant>& value)
{
    if (!value)
        return QString();
    return value->isNull() ? QStringLiteral("-") : value->toString();
}

} // namespace

TEST(ReceiptFeeRules, ChoosingAFeeFillsTheLineFromTheFeeAndTheStall)
{
    // Both stalls have term 6 and area 12; only areaStall has the area-priced type.
    const StallTerms areaStall{6, AreaPricedStallType, 12.0};
    const StallTerms otherStall{6, QStringLiteral("固定"), 12.0};
    const FeeEntry entry{QStringLiteral("平米"), QStringLiteral("1.5")};
    // A listed fee takes its unit and price from the entry and an unlisted one leaves them alone;
    // the other fields follow the fee. Sanitation on the area-priced stall fills term 6, 平米 and
    // area 12, heating empties the term, and FixedTicket or an unknown fee changes nothing.
    const struct
    {
        QString fee;
        bool listed;
        const StallTerms& stall;
        const char* term;
        const char* unit;
        const char* quantity;
        const char* price;
    } cases[] = {
        {fee::Sanitation, true, areaStall, "6", "平米", "12", "1.5"},
        {fee::Sanitation, true, otherStall, "6", "-", "-", "1.5"},
        {fee::Sanitation, false, areaStall, "", "", "", ""},
        {fee::Heating, true, areaStall, "-", "平米", "12", "1.5"},
        {fee::Security, true, otherStall, "6", "平米", "-", "1.5"},
        {fee::Security, false, otherStall, "6", "", "-", ""},
        {fee::Water, true, areaStall, "-", "平米", "-", "1.5"},
        {fee::Fine, false, areaStall, "-", "", "-", ""},
        {fee::FixedTicket, true, areaStall, "", "", "", ""},
        {QStringLiteral("其他"), true, areaStall, "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fee.toStdString() + (c.listed ? " listed" : " unlisted"));
        const FeeLineChange change =
            feeLineChange(c.fee, c.listed ? std::optional(entry) : std::nullopt, c.stall);
        EXPECT_EQ(shown(change.term), QString::fromUtf8(c.term));
        EXPECT_EQ(shown(change.unit), QString::fromUtf8(c.unit));
        EXPECT_EQ(shown(change.quantity), QString::fromUtf8(c.quantity));
        EXPECT_EQ(shown(change.price), QString::fromUtf8(c.price));
    }
}

TEST(ReceiptFeeRules, AmountsFollowTheFeeAndAreExact)
{
    // Worked amounts: area-priced sanitation 6 × 12 × 1.5 = 108, otherwise 6 × 1.5 = 9; heating 4
    // × 0.1 × 0.3333 = 0.13332, kept to 0.1333; security 6 × 10 ignores quantity; water 12.5 × 3.8
    // = 47.5; a fine is its price whatever the term and quantity.
    const struct
    {
        QString fee;
        qint64 term;
        double quantity;
        const char* price;
        bool areaPriced;
        const char* amount; // nullptr: no rule
    } cases[] = {
        {fee::Sanitation, 6, 12, "1.5", true, "108"},
        {fee::Sanitation, 6, 12, "1.5", false, "9"},
        {fee::Heating, 0, 12, "4.5", true, "0"},
        {fee::Heating, 4, 0.1, "0.3333", true, "0.1333"},
        {fee::Security, 6, 99, "10", false, "60"},
        {fee::Water, 6, 12.5, "3.8", false, "47.5"},
        {fee::Electricity, 0, 0.1, "0.7", false, "0.07"},
        {fee::FixedTicket, 0, 3, "10", false, "30"},
        {fee::Fine, 9, 9, "50", true, "50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fee.toStdString());
        EXPECT_EQ(receiptLineAmount(c.fee, c.term, c.quantity, money(c.price), c.areaPriced), money(c.amount));
    }
    // A fee with no rule gives nullopt, not a zero amount.
    EXPECT_EQ(receiptLineAmount(QStringLiteral("其他"), 1, 1, money("1"), true), std::nullopt);
}
