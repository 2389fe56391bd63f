/*
 * Runs the receipt side of a stall's bill book. The base BillBook is given the receipt tables, the
 * payer column JKDW and the four-line limit, and this class adds the fee choices and the pricing.
 * The fee table is read whole in the constructor into fees_, which backs both the drop-down names
 * and the lookup when a fee is chosen. Choosing a fee and computing a line both go through
 * ReceiptFeeRules, with the current stall's terms taken from the base class.
 */
#include "market/ReceiptBook.h"

#include "app/ConfigFiles.h"
#include "market/MarketNames.h"
#include "platform/db/Field.h"

namespace dorvex::market {

ReceiptBook::ReceiptBook(db::Connection& application, const QString& area, const QString& stallNumber,
                         QObject* parent)
    : BillBook(application, area, stallNumber,
               {ReceiptTable, ReceiptLineTable, QStringLiteral("JKDW"), ReceiptLineLimit,
                ReceiptLineLimitMessage},
               parent)
{
    // The fee table is read before start() is called, so fees_ is complete by then.
    db::QueryCursor fees;
    fees.setConnection(&application);
    fees.setSql(QStringLiteral("SELECT * FROM ") + FeeTable);
    fees.open();
    // JLDW and DJ are kept as raw values, so a null stays null for feeLineChange to pass on.
    for (fees.first(); !fees.eof(); fees.next())
        fees_.append({fees.fieldByName(QStringLiteral("FYMC"))->asString(),
                      {fees.fieldByName(QStringLiteral("JLDW"))->value(), fees.fieldByName(QStringLiteral("DJ"))->value()}});
    start();
}

QStringList ReceiptBook::feeNames() const
{
    QStringList names;
    for (const auto& fee : fees_)
        names.append(fee.first);
    return names;
}

std::optional<FeeEntry> ReceiptBook::feeEntry(const QString& name) const
{
    // Names are matched exactly; with duplicate names, the first row in table order wins.
    for (const auto& fee : fees_)
        if (fee.first == name)
            return fee.second;
    return std::nullopt;
}

void ReceiptBook::chooseFee(const QString& name)
{
    db::DataSet& line = lines();
    // FYMC is set even when the name has no fee row or no rule, so the line keeps the chosen name.
    line.fieldByName(QStringLiteral("FYMC"))->setValue(name);
    const FeeLineChange change = feeLineChange(name, feeEntry(name), currentStall().terms);
    // Only fields that feeLineChange set are written; a field left nullopt keeps what the line
    // had.
    const auto apply = [&line](const char* field, const std::optional<QVariant>& value) {
        if (value)
            line.fieldByName(QLatin1String(field))->setValue(*value);
    };
    apply("DJ", change.price);
    apply("QX", change.term);
    apply("SL", change.quantity);
    apply("JLDW", change.unit);
}

void ReceiptBook::fillNewBill(db::DataSet& bill, const BillStall&)
{
    // A new bill gets the issue date and the three signatories from configuration; the stall
    // argument is not used.
    bill.fieldByName(QStringLiteral("KPRQ"))->setValue(issueDate());
    const config::ReceiptSignatories signatories = config::receiptSignatories();
    bill.fieldByName(QStringLiteral("ZG"))->setValue(signatories.supervisor);
    bill.fieldByName(QStringLiteral("KJ"))->setValue(signatories.accountant);
    bill.fieldByName(QStringLiteral("SKR"))->setValue(signatories.cashier);
}

void ReceiptBook::fillNewLine(db::DataSet&) {}

void ReceiptBook::computeLine(db::DataSet& line)
{
    const std::optional<Currency> amount = receiptLineAmount(
        line.fieldByName(QStringLiteral("FYMC"))->asString(), line.fieldByName(QStringLiteral("QX"))->asInteger(),
        line.fieldByName(QStringLiteral("SL"))->asFloat(), line.fieldByName(QStringLiteral("DJ"))->asCurrency(),
        currentStall().terms.type == AreaPricedStallType);
    // Without a rule for the fee, JE keeps the value it already has.
    if (amount)
        line.fieldByName(QStringLiteral("JE"))->setValue(QVariant::fromValue(*amount));
}

} // namespace dorvex::market
