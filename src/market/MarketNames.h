#pragma once

#include <QString>

// The names of the market's tables and of the columns its code reads, in one place.
namespace dorvex::market {

inline const QString StallTable = QStringLiteral("NM_001");          // stalls, owners and leases
inline const QString StallTypeTable = QStringLiteral("NM_003");      // stall types
inline const QString IndustryTable = QStringLiteral("NM_004");       // industries
inline const QString AreaTable = QStringLiteral("NM_007");           // management areas
inline const QString FeeTable = QStringLiteral("NM_008");            // receipt fee items
inline const QString ReceiptTable = QStringLiteral("NM_009");        // receipts
inline const QString ReceiptLineTable = QStringLiteral("NM_010");    // receipt lines
inline const QString InvoiceItemTable = QStringLiteral("NM_011");    // invoice service items
inline const QString InvoiceTable = QStringLiteral("NM_012");        // unified invoices
inline const QString InvoiceLineTable = QStringLiteral("NM_013");    // unified-invoice lines
inline const QString SingleApplicantTable = QStringLiteral("NM_014"); // single-stall draw
inline const QString DoubleApplicantTable = QStringLiteral("NM_015"); // double-stall draw
inline const QString ReceiptQuery = QStringLiteral("SQL_NM_009");     // receipts with their lines
inline const QString InvoiceQuery = QStringLiteral("SQL_NM_012");     // unified invoices with their lines
inline const QString RentQuery = QStringLiteral("SQL_NM_0124");       // rents
inline const QString IndustryCounts = QStringLiteral("TX_SQL_HY");    // stalls per industry (行业, 数量)

// Columns of the stall table.
namespace stall {
inline const QString Area = QStringLiteral("SSGQ");
inline const QString Number = QStringLiteral("TWBH");
inline const QString SortKey = QStringLiteral("TWXH");
inline const QString LeaseEnd = QStringLiteral("JSRQ");
} // namespace stall

// The column shared by receipts, invoices and their lines: the number printed on the form.
namespace bill {
inline const QString Number = QStringLiteral("PJBH");
} // namespace bill

} // namespace dorvex::market
