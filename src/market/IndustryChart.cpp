/*
 * Builds the pie-chart request for the industry distribution of one area or of the whole market.
 */
#include "market/IndustryChart.h"

#include "market/MarketNames.h"
#include "platform/db/Quote.h"
#include "reports/SeriesKind.h"

namespace dorvex::market {

TDateRec industryPieRequest(const QString& title, const QString& sql)
{
    TDateRec request;
    request.Title = title;
    request.Sql = sql;
    request.LeftAxisTitle = QStringLiteral("数量（个）");
    request.DefaultKind = int(reports::SeriesKind::Pie);
    request.ShowLabels = true;
    return request;
}

QString areaIndustrySql(const QString& area)
{
    // The same area filter is appended to both halves of the UNION, so the free-stall row counts
    // only that area's stalls.
    const QString filter = area.isEmpty() ? QString() : QStringLiteral(" AND SSGQ=") + db::quoted(area);
    // The second SELECT has no GROUP BY, so it always yields one row, with 0 when no stall is
    // free.
    return QStringLiteral("SELECT CSHY AS 行业, COUNT(*) AS 数量 FROM ") + StallTable +
           QStringLiteral(" WHERE CSHY IS NOT NULL AND CSHY<>''") + filter +
           QStringLiteral(" GROUP BY CSHY ") +
           QStringLiteral(" UNION SELECT '空摊位' AS 行业 , COUNT(*) AS 数量 FROM ") + StallTable +
           QStringLiteral(" WHERE (CSHY IS NULL OR CSHY='')") + filter;
}

TDateRec areaIndustryChartRequest(const QString& area)
{
    // Trimming drops the leading space when the area is empty, leaving just the title.
    return industryPieRequest((area + QStringLiteral(" ") + IndustryChartTitle).trimmed(),
                              areaIndustrySql(area));
}

} // namespace dorvex::market
