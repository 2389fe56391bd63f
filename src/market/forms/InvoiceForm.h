#pragma once

#include "market/InvoiceBook.h"
#include "market/forms/BillForm.h"

namespace dorvex {

// "统一发票管理": the unified invoices of a stall's present owner, their service lines, printing
// on PJ_002.
class TInvoiceForm : public TBillForm
{
    Q_OBJECT
public:
    TInvoiceForm(const QString& area, const QString& stallNumber, QWidget* parent = nullptr);

    market::InvoiceBook& invoices() const { return static_cast<market::InvoiceBook&>(book()); }

    // A new invoice is saved with its first line, the stall's rent.
    void NumberEditEnter() override;

protected:
    market::BillPage billPage() override;
};

} // namespace dorvex
