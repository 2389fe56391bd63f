#pragma once

#include "market/BillPage.h"

namespace dorvex::db {
class Connection;
}

namespace dorvex::market {

// The bills of the catalogue that receipts and unified invoices print on.
inline const QString ReceiptBillId = QStringLiteral("PJ_001");
inline const QString InvoiceBillId = QStringLiteral("PJ_002");

// Receipt `number` of the application database on bill PJ_001: the date in three boxes, the
// payer, its first four fee lines in table order, the total of all its lines in capital
// numerals and the three signatories. The window and the administration tool print the same page.
// A missing bill, a bill with fewer than 12 items, an unknown receipt or an amount the form
// cannot print throws AppError; nothing is printed then.
BillPage receiptBillPage(db::Connection& application, const QString& number);

// Invoice `number` on bill PJ_002: date, payer, payee, its first three service lines, the
// total in capital numerals and in small digits, the issuer, cashier and issuing unit.
BillPage invoiceBillPage(db::Connection& application, const QString& number);

} // namespace dorvex::market
