/*
 * Builds the printable bill pages for a receipt and an invoice from the application database. Each
 * page starts from the catalogue's bill, then the header row found by PJBH and its lines in rowid
 * order are read. Every line adds to the total, but only the first four fee lines or three service
 * lines become text. The date fills boxes 1 to 3, and the remaining boxes are filled by fixed
 * numbers per bill, so a layout change to a bill in the catalogue must be matched here. A missing
 * header throws AppError before anything is filled.
 */
#include "market/ReceiptBill.h"

#include "market/BillAmounts.h"
#include "market/BillLineText.h"
#include "market/MarketNames.h"
#include "platform/db/Field.h"
#include "platform/db/QueryCursor.h"
#include "platform/db/Quote.h"
#include "platform/error/AppError.h"

#include <memory>

namespace dorvex::market {

namespace {

// Widths passed to BillPage::fill for line, signatory and party boxes; the capital and small
// totals use their own literal widths.
constexpr int LineBoxWidth = 400;
constexpr int NameBoxWidth = 80;
constexpr int PartyBoxWidth = 40;

using Rows = std::unique_ptr<db::QueryCursor>;

// The rows of a statement, read whole.
Rows openRows(db::Connection& connection, const QString& sql)
{
    // Each statement gets a fresh cursor; the returned unique_ptr owns it, so the rows live as
    // long as the caller holds it.
    auto rows = std::make_unique<db::QueryCursor>();
    rows->setConnection(&connection);
    rows->setSql(sql);
    rows->open();
    return rows;
}

QString text(const db::DataSet& row, const char* field)
{
    return row.fieldByName(QLatin1String(field))->asString();
}

Currency money(const db::DataSet& row, const char* field)
{
    return row.fieldByName(QLatin1String(field))->asCurrency();
}

// Boxes 1 to 3: year, month and day, without leading zeros.
void fillDate(BillPage& page, const QDate& date)
{
    const bool known = date.isValid();
    page.fill(1, known ? QString::number(date.year()) : QString(), 4);
    page.fill(2, known ? QString::number(date.month()) : QString(), 2);
    page.fill(3, known ? QString::number(date.day()) : QString(), 2);
}

Rows header(db::Connection& application, const QString& table, const QString& number, const QString& formName)
{
    // The number passes through db::quoted before it joins the statement.
    Rows row = openRows(application, QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE PJBH=") +
                                         db::quoted(number));
    // An empty result throws with the number and the form's name in the message, so no page is
    // built for an unknown bill.
    if (row->isEmpty())
        throw AppError(QStringLiteral("没有编号为“%1”的%2。").arg(number, formName));
    return row;
}

// The lines in table order: the order they were written in.
Rows lines(db::Connection& application, const QString& table, const QString& number)
{
    // Ordering by rowid keeps lines in insertion order, which decides which four or three lines
    // are printed.
    return openRows(application, QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE PJBH=") +
                                     db::quoted(number) + QStringLiteral(" ORDER BY rowid"));
}

} // namespace

BillPage receiptBillPage(db::Connection& application, const QString& number)
{
    BillPage page = BillPage::fromCatalogue(ReceiptBillId);
    Rows receipt = header(application, ReceiptTable, number, ReceiptFormName);
    Rows fees = lines(application, ReceiptLineTable, number);

    Currency total;
    QStringList feeLines;
    for (fees->first(); !fees->eof(); fees->next()) {
        const Currency amount = money(*fees, "JE");
        total += amount;
        // Lines past the fourth still add to the total: with six lines of 10.00 each, four lines
        // are printed but the capital total is of 60.00.
        if (feeLines.size() < 4)
            feeLines.append(receiptFeeLine({text(*fees, "FYMC"), text(*fees, "JLDW"), text(*fees, "SL"),
                                             money(*fees, "DJ"), amount, text(*fees, "BZ")}));
    }
    const QString capitalTotal = receiptCapitalTotal(total);

    fillDate(page, receipt->fieldByName(QStringLiteral("KPRQ"))->asDate());
    page.fill(4, text(*receipt, "JKDW"), PartyBoxWidth);
    // QStringList::value gives an empty string past the end, so on a receipt with two lines, boxes
    // 7 and 8 are filled with empty text.
    for (int line = 0; line < 4; ++line)
        page.fill(5 + line, feeLines.value(line), LineBoxWidth);
    page.fill(9, capitalTotal, 200);
    page.fill(10, text(*receipt, "ZG"), NameBoxWidth);
    page.fill(11, text(*receipt, "KJ"), NameBoxWidth);
    page.fill(12, text(*receipt, "SKR"), NameBoxWidth);
    return page;
}

BillPage invoiceBillPage(db::Connection& application, const QString& number)
{
    BillPage page = BillPage::fromCatalogue(InvoiceBillId);
    Rows invoice = header(application, InvoiceTable, number, InvoiceFormName);
    Rows services = lines(application, InvoiceLineTable, number);

    Currency total;
    QStringList serviceLines;
    for (services->first(); !services->eof(); services->next()) {
        const Currency amount = money(*services, "JE");
        total += amount;
        if (serviceLines.size() < 3)
            serviceLines.append(invoiceServiceLine({text(*services, "FWXM"), text(*services, "ZY"),
                                                    text(*services, "JLDW"), text(*services, "SL"),
                                                    money(*services, "DJ"), amount}));
    }
    const QString capitalTotal = invoiceCapitalTotal(total);
    // The same total also goes to box 10 as separate digits over InvoicePlaces places.
    const QString smallTotal = spacedDigits(total, InvoicePlaces, InvoiceFormName);

    fillDate(page, invoice->fieldByName(QStringLiteral("KPRQ"))->asDate());
    page.fill(4, text(*invoice, "FKF"), PartyBoxWidth);
    page.fill(5, text(*invoice, "SKF"), PartyBoxWidth);
    // As on the receipt, boxes 6 to 8 without a matching service line are filled with empty text.
    for (int line = 0; line < 3; ++line)
        page.fill(6 + line, serviceLines.value(line), LineBoxWidth);
    page.fill(9, capitalTotal, 400);
    page.fill(10, smallTotal, 100);
    page.fill(11, text(*invoice, "KPR"), NameBoxWidth);
    page.fill(12, text(*invoice, "SKR"), NameBoxWidth);
    page.fill(13, text(*invoice, "KPDW"), NameBoxWidth);
    return page;
}

} // namespace dorvex::market
