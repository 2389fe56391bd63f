/*
 * Opens the receipt, invoice and bill-adjustment dialogs modally over the active window through
 * the prompter. Each form lives on the stack, so it is destroyed as soon as its function returns.
 */
#include "market/forms/BillWindows.h"

#include "market/forms/BillAdjustForm.h"
#include "market/forms/InvoiceForm.h"
#include "market/forms/ReceiptForm.h"
#include "platform/ui/Prompter.h"

#include <QApplication>

namespace dorvex {

void ShowReceiptWindow(const QString& area, const QString& stallNumber)
{
    TReceiptForm form(area, stallNumber, QApplication::activeWindow());
    ui::prompter().runModal(form);
}

void ShowInvoiceWindow(const QString& area, const QString& stallNumber)
{
    TInvoiceForm form(area, stallNumber, QApplication::activeWindow());
    ui::prompter().runModal(form);
}

void ShowBillAdjustment()
{
    TBillAdjustForm form(QApplication::activeWindow());
    ui::prompter().runModal(form);
}

} // namespace dorvex
