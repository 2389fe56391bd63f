#pragma once

#include "market/BillBook.h"
#include "market/ReceiptFeeRules.h"

#include <QList>
#include <QStringList>

namespace dorvex::market {

// The receipts of a stall's present owner (NM_009) with the fee lines of the current one
// (NM_010), at most 4 to a receipt. Lines are filled from the fee table NM_008 when a fee is
// chosen and priced by the fee rules when saved.
class ReceiptBook : public BillBook
{
    Q_OBJECT
public:
    ReceiptBook(db::Connection& application, const QString& area, const QString& stallNumber,
                QObject* parent = nullptr);

    // The fee names of NM_008 in table order: the entries of the fee drop-down.
    QStringList feeNames() const;
    QStringList choiceNames() const override { return feeNames(); }
    // The current line takes the fee and what the fee rules fill from the fee's row and the stall.
    void chooseFee(const QString& name);

protected:
    void fillNewBill(db::DataSet& bill, const BillStall& stall) override;
    void fillNewLine(db::DataSet& line) override;
    void computeLine(db::DataSet& line) override;

private:
    std::optional<FeeEntry> feeEntry(const QString& name) const;

    QList<std::pair<QString, FeeEntry>> fees_;
};

inline constexpr int ReceiptLineLimit = 4;
inline const QString ReceiptLineLimitMessage = QStringLiteral("一张票据上最多只能打印4项费用！");

} // namespace dorvex::market
