#pragma once

#include "reports/ChartAnalysis.h"

#include <QColor>
#include <QStringList>
#include <memory>
#include <vector>

class QAbstractSeries;
class QBarSeries;
class QCategoryAxis;
class QChart;
class QLineSeries;
class QPieSeries;
class QValueAxis;
class QXYSeries;

namespace dorvex {

// A chart built on Qt Charts from the plan of a chart analysis: flat, both axes with their
// captions, the legend at the bottom, one series per number field in its kind. It shows one
// page of points at a time. The chart window, the administration tool and the bench all draw
// through this.
class ChartDrawing
{
public:
    // The chart belongs to the caller (a chart view takes it); the data must outlive both.
    ChartDrawing(const reports::ChartData& data, QStringList labels, reports::ChartPlan plan,
                 const TDateRec& request, const QString& title);
    ChartDrawing(const ChartDrawing&) = delete;
    ChartDrawing& operator=(const ChartDrawing&) = delete;

    QChart* chart() const { return chart_; }

    // Shows the points from first, count of them.
    void showPage(int first, int count);
    void setSeriesVisible(int numberField, bool visible);
    // Value labels of every series: pies label their slices with share and total.
    void setLabelsVisible(bool visible);
    bool labelsVisible() const { return labelsVisible_; }

    // The colour of a number field (the same on every page and chart) or of a pie's slice.
    static QColor seriesColour(int position);
    // Categories the label axis shows with their text; more are thinned out.
    static constexpr int MaxAxisLabels = 20;

private:
    struct Drawn
    {
        reports::SeriesPlan plan;
        QAbstractSeries* series = nullptr; // the series itself; for bars the shared bar series
        QLineSeries* areaLine = nullptr;   // the upper line of an area
    };

    void addSeries(const reports::SeriesPlan& plan);
    void loadPage();
    void fitValueAxis();
    void applyLegend();
    void applyLabels();

    const reports::ChartData& data_;
    QStringList labels_;
    bool legendListsPoints_;
    QChart* chart_;
    QCategoryAxis* categoryAxis_;
    QValueAxis* valueAxis_;
    QBarSeries* bars_ = nullptr;
    std::vector<Drawn> drawn_;
    int first_ = 0;
    int count_ = 0;
    bool labelsVisible_ = false;
};

// The chart of the analysis as it stands: its label field, its plan, its request's captions,
// all points on one page, labels as the request says.
std::unique_ptr<ChartDrawing> drawAnalysis(reports::ChartAnalysis& analysis, const QString& title);

} // namespace dorvex
