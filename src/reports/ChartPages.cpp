/*
 * Keeps the page within 1 and pageCount as the point count or page size change, and works out each
 * page's first point and size from them. The spinner is a separate counter bounded by 0 and the
 * row count.
 */
#include "reports/ChartPages.h"

#include <algorithm>

namespace dorvex::reports {

void ChartPages::setPointCount(int points)
{
    points_ = std::max(points, 0);
    page_ = std::min(page_, pageCount());
}

void ChartPages::setPointsPerPage(int points)
{
    perPage_ = std::max(points, 0);
    page_ = 1;
}

int ChartPages::pageCount() const
{
    if (perPage_ == 0 || points_ == 0)
        return 1;
    // Rounds up: 25 points at 10 a page give 3 pages.
    return (points_ + perPage_ - 1) / perPage_;
}

int ChartPages::firstPoint() const
{
    return perPage_ == 0 ? 0 : (page_ - 1) * perPage_;
}

int ChartPages::pointCountOnPage() const
{
    if (perPage_ == 0)
        return points_;
    // The clamp keeps the last page short: page 3 of 25 points at 10 starts at 20 and holds 5.
    return std::clamp(points_ - firstPoint(), 0, perPage_);
}

void ChartPages::prior()
{
    if (canGoBack())
        --page_;
}

void ChartPages::next()
{
    if (canGoForward())
        ++page_;
}

QString ChartPages::text() const
{
    return QStringLiteral("%1/%2").arg(page_).arg(pageCount());
}

int PointsPerPageSpinner::up()
{
    position_ = std::min(position_ + 1, upper_);
    return position_;
}

int PointsPerPageSpinner::down()
{
    position_ = std::max(position_ - 1, 0);
    return position_;
}

} // namespace dorvex::reports
