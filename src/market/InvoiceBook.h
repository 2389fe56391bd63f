#pragma once

#include "market/BillBook.h"

#include <QStringList>

namespace dorvex::market {

// The unified invoices of a stall's present owner (NM_012) with the service lines of the current
// one (NM_013), at most 3 to an invoice. A new line is the stall's rent: the first service item
// of NM_011, the lease term as quantity, the monthly rent as price.
class InvoiceBook : public BillBook
{
    Q_OBJECT
public:
    InvoiceBook(db::Connection& application, const QString& area, const QString& stallNumber,
                QObject* parent = nullptr);

    // The service items of NM_011 in table order: the entries of the item drop-down.
    const QStringList& itemNames() const { return items_; }
    QStringList choiceNames() const override { return items_; }

    // Saves the invoice being edited; a new invoice gets its first line, saved at once.
    void saveInvoiceNumber();

protected:
    void fillNewBill(db::DataSet& bill, const BillStall& stall) override;
    void fillNewLine(db::DataSet& line) override;
    void computeLine(db::DataSet& line) override;

private:
    QStringList items_;
    QVariant lastItemUnit_; // new lines take the unit of the list's last item
};

inline constexpr int InvoiceLineLimit = 3;
inline const QString InvoiceLineLimitMessage = QStringLiteral("一张统一发票、上最多只能打印3项费用！");

} // namespace dorvex::market
