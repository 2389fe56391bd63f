#pragma once

#include <QDate>

namespace dorvex::db {
class Connection;
}

namespace dorvex::market {

// Fills an empty application database with a demo market whose leases are counted from today:
// areas, stall types, industries, fee and invoice items, 150 and more stalls (most let, some
// free, several leases ending within the week, a few already ended), draw applicants, receipts
// and invoices with their lines. The same day always gives the same data. Everything goes in
// one transaction, so a failure leaves the database as it was. An invalid day is refused.
void fillDemoData(db::Connection& connection, const QDate& today);

} // namespace dorvex::market
