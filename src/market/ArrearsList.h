#pragma once

#include "market/Arrears.h"
#include "platform/print/PrintJob.h"
#include "reports/ExportRows.h"

namespace dorvex::market {

// The list of stalls owing rent as the office reads it: one row a stall, the amounts with two
// decimals. The same columns on screen, on paper and in an exported file.
class ArrearsRows : public reports::ExportRows
{
public:
    explicit ArrearsRows(QList<StallArrears> stalls) : stalls_(std::move(stalls)) {}

    QList<reports::ExportColumn> columns() const override;
    qsizetype rowCount() const override { return stalls_.size(); }
    reports::ExportCell cell(qsizetype row, int column) const override;

private:
    QList<StallArrears> stalls_;
};

// "截至2026年12月13日，共有 3 个摊位欠租金 4500.00 元。"
QString arrearsSummary(const QList<StallArrears>& stalls, const QDate& on);

inline const QString ArrearsListTitle = QStringLiteral("欠费摊位");

// The printout: the title, the summary on every page, the list.
print::PrintJob arrearsPrintJob(const QList<StallArrears>& stalls, const QDate& on);

} // namespace dorvex::market
