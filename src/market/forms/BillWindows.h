#pragma once

#include <QString>

namespace dorvex {

// The stall map opens these for the stall clicked: the window of the stall's receipts (in the
// receipt mode) or unified invoices (in the invoice mode), modal, freed when it closes. A stall
// that is not in the table, or has no owner, is refused with a message.
void ShowReceiptWindow(const QString& area, const QString& stallNumber);
void ShowInvoiceWindow(const QString& area, const QString& stallNumber);

// "票据打印管理器", the desktop's 票据调整: the bill catalogue's positions and each printer's offset.
void ShowBillAdjustment();

} // namespace dorvex
