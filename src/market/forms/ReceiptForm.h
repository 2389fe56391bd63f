#pragma once

#include "market/ReceiptBook.h"
#include "market/forms/BillForm.h"

namespace dorvex {

// "收款收据管理": the receipts of a stall's present owner, their fee lines, printing on PJ_001.
class TReceiptForm : public TBillForm
{
    Q_OBJECT
public:
    TReceiptForm(const QString& area, const QString& stallNumber, QWidget* parent = nullptr);

    market::ReceiptBook& receipts() const { return static_cast<market::ReceiptBook&>(book()); }

protected:
    market::BillPage billPage() override;
    void choiceMade(const QString& fee) override;
};

} // namespace dorvex
