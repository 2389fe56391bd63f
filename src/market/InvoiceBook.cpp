/*
 * Keeps the unified invoices of one stall and their service lines through BillBook, filling the
 * invoice-specific columns. The constructor loads the service items before start() is called.
 * fillNewBill stamps lease start, issue date and the configured signatories. fillNewLine prefills
 * a rent line and hands it to computeLine.
 */
#include "market/InvoiceBook.h"

#include "app/ConfigFiles.h"
#include "market/MarketNames.h"
#include "platform/db/Field.h"

namespace dorvex::market {

InvoiceBook::InvoiceBook(db::Connection& application, const QString& area, const QString& stallNumber,
                         QObject* parent)
    : BillBook(application, area, stallNumber,
               {InvoiceTable, InvoiceLineTable, QStringLiteral("FKF"), InvoiceLineLimit, InvoiceLineLimitMessage}, parent)
{
    db::QueryCursor items;
    items.setConnection(&application);
    items.setSql(QStringLiteral("SELECT * FROM ") + InvoiceItemTable);
    items.open();
    for (items.first(); !items.eof(); items.next()) {
        // Every row overwrites lastItemUnit_, so the last item's unit wins; with no items it stays
        // null and items_.value(0) is an empty string.
        items_.append(items.fieldByName(QStringLiteral("FWXM"))->asString());
        lastItemUnit_ = items.fieldByName(QStringLiteral("JLDW"))->value();
    }
    start();
}

void InvoiceBook::saveInvoiceNumber()
{
    // Taken before saveBill, so the check reflects the state before saving.
    const bool isNew = newBillEditing();
    saveBill();
    if (isNew) {
        newLine();
        saveLine();
    }
}

void InvoiceBook::fillNewBill(db::DataSet& bill, const BillStall& stall)
{
    bill.fieldByName(QStringLiteral("KSRQ"))->setValue(stall.leaseStart);
    bill.fieldByName(QStringLiteral("KPRQ"))->setValue(issueDate());
    // The signatories are read from configuration each time an invoice is created.
    const config::InvoiceSignatories signatories = config::invoiceSignatories();
    bill.fieldByName(QStringLiteral("SKF"))->setValue(signatories.receivingParty);
    bill.fieldByName(QStringLiteral("KPR"))->setValue(signatories.issuer);
    bill.fieldByName(QStringLiteral("SKR"))->setValue(signatories.cashier);
    bill.fieldByName(QStringLiteral("KPDW"))->setValue(signatories.issuingUnit);
}

void InvoiceBook::fillNewLine(db::DataSet& line)
{
    const BillStall stall = currentStall();
    line.fieldByName(QStringLiteral("FWXM"))->setValue(items_.value(0));
    line.fieldByName(QStringLiteral("SL"))->setValue(stall.terms.leaseMonths);
    line.fieldByName(QStringLiteral("JLDW"))->setValue(lastItemUnit_);
    line.fieldByName(QStringLiteral("DJ"))->setValue(stall.rent);
    // The amount is computed at once so that a new line never shows an empty JE: a rent of 120
    // over 6 months gives 720.
    computeLine(line);
}

void InvoiceBook::computeLine(db::DataSet& line)
{
    // JE is DJ times SL, kept as Currency.
    const Currency amount =
        line.fieldByName(QStringLiteral("DJ"))->asCurrency() * line.fieldByName(QStringLiteral("SL"))->asInteger();
    line.fieldByName(QStringLiteral("JE"))->setValue(QVariant::fromValue(amount));
}

} // namespace dorvex::market
