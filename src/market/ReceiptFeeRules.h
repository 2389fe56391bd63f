#pragma once

#include "platform/text/Currency.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace dorvex::market {

// The fee names whose lines the receipt window fills and prices by rule.
namespace fee {
inline const QString Sanitation = QStringLiteral("卫生费");
inline const QString Heating = QStringLiteral("暖气费");
inline const QString Security = QStringLiteral("治安费");
inline const QString Water = QStringLiteral("水费");
inline const QString Electricity = QStringLiteral("电费");
inline const QString Fine = QStringLiteral("罚款");
inline const QString FixedTicket = QStringLiteral("定额票");
} // namespace fee

// Stalls of this type pay sanitation and heating by floor area.
inline const QString AreaPricedStallType = QStringLiteral("面积");

// A row of the fee table NM_008, as stored (a null value stays null).
struct FeeEntry
{
    QVariant unit;  // JLDW
    QVariant price; // DJ
};

// What a fee line takes from the stall: its lease term, type and floor area.
struct StallTerms
{
    QVariant leaseMonths; // ZYQX
    QString type;         // TWLX
    QVariant floorArea;   // TWMJ
};

// The values of a receipt line that choosing a fee may set. A field left nullopt keeps its
// value; one set to a null QVariant is emptied.
struct FeeLineChange
{
    std::optional<QVariant> term;     // QX
    std::optional<QVariant> unit;     // JLDW
    std::optional<QVariant> quantity; // SL
    std::optional<QVariant> price;    // DJ
};

// What choosing the fee `name` does to a line, given the fee's row of NM_008 (none when the
// table has no such name) and the stall: sanitation and heating take the price, area-priced
// stalls also the floor area as quantity with the fee's unit; security takes the lease term;
// the metered fees and fines take unit and price. Other names change nothing.
FeeLineChange feeLineChange(const QString& name, const std::optional<FeeEntry>& entry, const StallTerms& stall);

// The amount of a line as it is saved. Term is a whole number of months; empty values count as 0.
// Sanitation and heating: price × quantity × term on an area-priced stall, else term × price;
// security: term × price; water, electricity and fixed tickets: quantity × price; a fine: its
// price. Any other fee has no rule: nullopt, and the line keeps the amount it has.
std::optional<Currency> receiptLineAmount(const QString& name, qint64 term, double quantity, const Currency& price,
                                          bool areaPriced);

} // namespace dorvex::market
