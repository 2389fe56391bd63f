#pragma once

#include "reports/DateRec.h"

#include <QString>

namespace dorvex::market {

inline const QString IndustryChartTitle = QStringLiteral("行业分布比例图");

// The chart request of an industry distribution: the title, the statement, "数量（个）" on the
// value axis, a pie with its labels shown.
TDateRec industryPieRequest(const QString& title, const QString& sql);

// Stalls per industry of an area (of every area when the area is empty), with the stalls without
// industry as one row "空摊位". A stall cleared to free may hold an empty text rather than null
// in CSHY: it counts as free too, never as an industry without a name.
QString areaIndustrySql(const QString& area);
// The map's chart: the area's industries under the title "<area> 行业分布比例图".
TDateRec areaIndustryChartRequest(const QString& area);

} // namespace dorvex::market
