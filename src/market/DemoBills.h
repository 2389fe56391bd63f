#pragma once

#include "market/DemoStall.h"

#include <QDate>
#include <QList>
#include <QRandomGenerator>

namespace dorvex::db {
class Connection;
}

namespace dorvex::market {

struct DemoFee
{
    QString name;
    QString unit;
    Currency price;
};

// The receipt fees of the demo market, in the order of the fee table: the seven names that carry
// pricing rules.
const QList<DemoFee>& demoFees();

// Receipts of about every fourth let stall with one to four fee lines whose amounts follow the
// receipt rules, and one receipt of an earlier owner (no longer listed for the stall).
void insertDemoReceipts(db::Connection& connection, const QList<DemoStall>& stalls, QRandomGenerator& random,
                        const QDate& today);
// Rent invoices of about every fifth let stall, one or two lines each.
void insertDemoInvoices(db::Connection& connection, const QList<DemoStall>& stalls, QRandomGenerator& random,
                        const QDate& today);

} // namespace dorvex::market
