#pragma once

#include <QString>

namespace dorvex::reports {

// The points of a chart divided into pages of a fixed number of points; 0 points per page puts
// every point on one page. Moves stay within the first and the last page.
class ChartPages
{
public:
    void setPointCount(int points);
    // Starts again on page 1.
    void setPointsPerPage(int points);
    int pointsPerPage() const { return perPage_; }

    int page() const { return page_; }
    int pageCount() const;
    // The points of the current page: the first one's position and how many.
    int firstPoint() const;
    int pointCountOnPage() const;

    void first() { page_ = 1; }
    void prior();
    void next();
    void last() { page_ = pageCount(); }
    bool canGoBack() const { return page_ > 1; }
    bool canGoForward() const { return page_ < pageCount(); }

    // "2/5": the page and the number of pages.
    QString text() const;

private:
    int points_ = 0;
    int perPage_ = 0;
    int page_ = 1;
};

// The spinner beside the points-per-page box: it starts at 1 while the box shows 0, and each
// click moves it one step within 0 and the number of rows and gives the box its position.
class PointsPerPageSpinner
{
public:
    void setUpperBound(int rows) { upper_ = rows < 0 ? 0 : rows; }
    int up();
    int down();
    int position() const { return position_; }

private:
    int position_ = 1;
    int upper_ = 0;
};

} // namespace dorvex::reports
