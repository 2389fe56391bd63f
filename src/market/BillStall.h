#pragma once

#include "market/ReceiptFeeRules.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace dorvex::db {
class Connection;
}

namespace dorvex::market {

// The stall a receipt or invoice is written for, as its row of NM_001 stands.
struct BillStall
{
    QString area;        // SSGQ
    QString number;      // TWBH
    QString sortKey;     // TWXH
    QString owner;       // YZXM
    QVariant leaseStart; // KSRQ; null without a start (old or transferred rows), never an invalid date
    QVariant rent;       // YZJG, monthly
    StallTerms terms;    // ZYQX, TWLX, TWMJ
};

// Reads the stall now. A stall the table does not hold throws AppError naming it.
BillStall readBillStall(db::Connection& application, const QString& area, const QString& number);

} // namespace dorvex::market
