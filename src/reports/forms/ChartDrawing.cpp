/*
 * Builds a Qt Charts chart from a chart plan and redraws it one page of rows at a time. The
 * constructor sets the title, the legend and both axes, makes one Drawn entry per planned series
 * through addSeries, and then shows every row through loadPage. loadPage is the only place that
 * fills in points. It rebuilds the category labels, the shared bar series and each series for rows
 * first_ to first_ + count_, then fits the value axis and reapplies labels and legend. showPage,
 * setSeriesVisible and setLabelsVisible change the page, a field's visibility or the label switch,
 * and rerun only the steps that depend on that change.
 */
#include "reports/forms/ChartDrawing.h"

#include "reports/ChartTexts.h"
#include "reports/forms/ChartMarkers.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <array>

namespace dorvex {

using reports::SeriesKind;

namespace {

// Both axes go through here so they share a caption style and a one pixel black line.
void setUpAxis(QAbstractAxis& axis, const QString& title)
{
    axis.setTitleText(title);
    axis.setLinePen(QPen(Qt::black, 1));
    axis.setLineVisible(true);
    axis.setVisible(true);
}

// The values of a page, nulls left empty.
reports::ChartValues pageValues(const reports::ChartValues& values, int first, int count)
{
    // No bounds check is made, so the range must lie inside values; showPage clamps first_ and
    // count_ to data_.rowCount().
    return reports::ChartValues(values.begin() + first, values.begin() + first + count);
}

} // namespace

QColor ChartDrawing::seriesColour(int position)
{
    static const std::array<QColor, 15> colours = {
        QColor(220, 40, 40),  QColor(40, 150, 60),  QColor(240, 190, 30), QColor(40, 90, 200),
        QColor(150, 60, 170), QColor(30, 160, 170), QColor(240, 120, 30), QColor(120, 120, 120),
        QColor(130, 70, 30),  QColor(220, 90, 150), QColor(120, 190, 40), QColor(20, 50, 120),
        QColor(170, 140, 90), QColor(90, 200, 230), QColor(90, 20, 40)};
    // Colours repeat every 15 positions: position 17 takes 17 % 15 = 2, the third colour.
    return colours[std::size_t(position) % colours.size()];
}

// Both axes are created with chart_ as their QObject parent, so deleting the chart deletes them.
// QChart::addSeries hands each series to the chart as well.
ChartDrawing::ChartDrawing(const reports::ChartData& data, QStringList labels, reports::ChartPlan plan,
                           const TDateRec& request, const QString& title)
    : data_(data), labels_(std::move(labels)), legendListsPoints_(plan.legendListsPoints), chart_(new QChart),
      categoryAxis_(new QCategoryAxis(chart_)), valueAxis_(new QValueAxis(chart_))
{
    chart_->setTitle(title);
    QFont titleFont = chart_->titleFont();
    titleFont.setPixelSize(16);
    titleFont.setBold(true);
    chart_->setTitleFont(titleFont);
    chart_->legend()->setAlignment(Qt::AlignBottom);
    chart_->legend()->setVisible(true);
    chart_->setAnimationOptions(QChart::NoAnimation);

    setUpAxis(*valueAxis_, request.LeftAxisTitle);
    valueAxis_->setMinorTickCount(4);
    valueAxis_->setMinorGridLineVisible(false);
    valueAxis_->setLabelFormat(QStringLiteral("%.10g")); // whole amounts in full, no exponent
    setUpAxis(*categoryAxis_, request.BottomAxisTitle);
    categoryAxis_->setGridLineVisible(false);
    categoryAxis_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // Thinned out labels may stretch over their unlabelled neighbours.
    categoryAxis_->setTruncateLabels(false);
    // The axes are on the chart before any series is added, because addSeries attaches each series
    // to them.
    chart_->addAxis(categoryAxis_, Qt::AlignBottom);
    chart_->addAxis(valueAxis_, Qt::AlignLeft);

    for (const reports::SeriesPlan& series : plan.series)
        addSeries(series);
    // Starts with one page that holds every row; loadPage then fills the series and fits the axes.
    first_ = 0;
    count_ = data_.rowCount();
    loadPage();
}

void ChartDrawing::addSeries(const reports::SeriesPlan& plan)
{
    Drawn drawn{plan};
    // The colour follows the number field, not the series' place in the plan, so a field keeps its
    // colour whichever other fields are drawn.
    const QColor colour = seriesColour(plan.numberField);
    switch (plan.kind) {
    case SeriesKind::PointLine:
    case SeriesKind::Line: {
        auto* line = new QLineSeries;
        line->setColor(colour);
        // Without a marker, a PointLine is drawn just like a Line.
        if (plan.marker) {
            line->setPointsVisible(true);
            line->setLightMarker(markerImage(*plan.marker, colour));
            line->setMarkerSize(MarkerSize);
        }
        drawn.series = line;
        break;
    }
    case SeriesKind::Point: {
        auto* points = new QScatterSeries;
        points->setColor(colour);
        points->setBorderColor(colour.darker(160));
        points->setMarkerSize(MarkerSize);
        drawn.series = points;
        break;
    }
    case SeriesKind::Area: {
        // An area is built from its upper line. Reparenting that line to the area deletes it along
        // with the area, and loadPage fills areaLine rather than the area.
        drawn.areaLine = new QLineSeries;
        auto* area = new QAreaSeries(drawn.areaLine);
        drawn.areaLine->setParent(area);
        area->setColor(colour);
        area->setBorderColor(colour.darker(140));
        drawn.series = area;
        break;
    }
    case SeriesKind::Bar:
        // Every bar field goes into one bar series, so that bars of a category stand side by side.
        if (bars_ == nullptr) {
            bars_ = new QBarSeries;
            chart_->addSeries(bars_);
            bars_->attachAxis(categoryAxis_);
            bars_->attachAxis(valueAxis_);
        }
        // The early return skips setName, addSeries and setVisible. Each bar field keeps only its
        // plan here, and loadPage adds one bar set for each visible bar field on every reload.
        drawn.series = bars_;
        drawn_.push_back(drawn);
        return;
    case SeriesKind::Pie:
        drawn.series = new QPieSeries;
        break;
    }
    drawn.series->setName(plan.title);
    chart_->addSeries(drawn.series);
    // Pies stay off both axes; every other kind is measured along them.
    if (plan.kind != SeriesKind::Pie) {
        drawn.series->attachAxis(categoryAxis_);
        drawn.series->attachAxis(valueAxis_);
    }
    drawn.series->setVisible(plan.visible);
    drawn_.push_back(drawn);
}

void ChartDrawing::showPage(int first, int count)
{
    // Clamped to the data: with 10 rows, showPage(12, 5) gives first_ 10 and count_ 0, and
    // showPage(8, 5) gives first_ 8 and count_ 2.
    first_ = std::clamp(first, 0, data_.rowCount());
    count_ = std::clamp(count, 0, data_.rowCount() - first_);
    loadPage();
}

void ChartDrawing::setSeriesVisible(int numberField, bool visible)
{
    // Every entry with that field changes. A field with no entry changes nothing, but the axis is
    // still refitted and the legend reapplied.
    for (Drawn& drawn : drawn_) {
        if (drawn.plan.numberField != numberField)
            continue;
        drawn.plan.visible = visible;
        if (drawn.plan.kind == SeriesKind::Bar)
            loadPage(); // a hidden bar field leaves the bar series, so the others close up
        else
            drawn.series->setVisible(visible);
    }
    fitValueAxis();
    applyLegend();
}

void ChartDrawing::loadPage()
{
    // Points stand at 0, 1, 2, ... along the label axis, as bars do.
    for (const QString& label : categoryAxis_->categoriesLabels())
        categoryAxis_->remove(label);
    // Only the page's slice of labels_ is passed, which matches points that start at 0 for the
    // page's first row.
    for (const reports::AxisLabel& label : reports::axisLabels(labels_.mid(first_, count_), MaxAxisLabels))
        categoryAxis_->append(label.text, label.point);
    // The bar series is emptied and refilled below, so a hidden bar field leaves no set behind.
    if (bars_ != nullptr)
        bars_->clear();

    for (Drawn& drawn : drawn_) {
        const reports::ChartValues values = pageValues(data_.values(drawn.plan.numberField), first_, count_);
        switch (drawn.plan.kind) {
        case SeriesKind::Bar: {
            if (!drawn.plan.visible)
                break;
            auto* set = new QBarSet(drawn.plan.title);
            set->setColor(seriesColour(drawn.plan.numberField));
            set->setLabelColor(Qt::black); // the labels stand above the bars, on the background
            QList<qreal> heights;
            heights.reserve(qsizetype(values.size()));
            for (const auto& value : values)
                heights.append(value.value_or(0));
            set->append(heights);
            bars_->append(set);
            break;
        }
        case SeriesKind::Pie: {
            auto* pie = static_cast<QPieSeries*>(drawn.series);
            pie->clear();
            const QStringList sliceLabels = reports::pieSliceLabels(values);
            QList<QPieSlice*> slices;
            // Null points get no slice. Slice colours count only the slices made, so a page's
            // slices take colours 0, 1, 2 and so on, while each label is taken from sliceLabels by
            // point position.
            for (std::size_t point = 0; point < values.size(); ++point) {
                if (!values[point])
                    continue;
                auto* slice = new QPieSlice(sliceLabels[qsizetype(point)], *values[point]);
                slice->setColor(seriesColour(int(slices.size())));
                slice->setBorderColor(Qt::white);
                slices.append(slice);
            }
            pie->append(slices);
            break;
        }
        default: {
            QList<QPointF> points;
            points.reserve(qsizetype(values.size()));
            // x is the point's place within the page, 0 for the first row, matching the category
            // axis; null points are left out.
            for (std::size_t point = 0; point < values.size(); ++point)
                if (values[point])
                    points.append(QPointF(qreal(point), *values[point]));
            // For an area, the upper line holds the points; every other kind is an XY series
            // itself.
            auto* xy = drawn.areaLine != nullptr ? drawn.areaLine : static_cast<QXYSeries*>(drawn.series);
            xy->replace(points);
            break;
        }
        }
    }
    // After the series, whose new points would otherwise set the range to their own.
    categoryAxis_->setRange(-0.5, std::max(count_, 1) - 0.5);
    fitValueAxis();
    applyLabels();
    applyLegend();
}

// Takes the lowest and highest value of every visible non-pie series over the current page,
// skipping nulls. Bars and areas stretch the range to include 0, so bar values 3 to 8 give 0 to 8.
// A flat range widens by one each way, so 5 to 5 becomes 4 to 6, and no values at all give 0 to 1.
// applyNiceNumbers then rounds the ends.
void ChartDrawing::fitValueAxis()
{
    bool any = false;
    bool fromZero = false;
    bool onAxes = false;
    double low = 0;
    double high = 0;
    for (const Drawn& drawn : drawn_) {
        if (drawn.plan.kind == SeriesKind::Pie)
            continue;
        // onAxes is set before the visibility check, so hidden axis series still keep both axes
        // shown.
        onAxes = true;
        if (!drawn.plan.visible)
            continue;
        fromZero = fromZero || drawn.plan.kind == SeriesKind::Bar || drawn.plan.kind == SeriesKind::Area;
        const reports::ChartValues& values = data_.values(drawn.plan.numberField);
        for (int point = first_; point < first_ + count_; ++point) {
            const auto& value = values[std::size_t(point)];
            if (!value)
                continue;
            low = any ? std::min(low, *value) : *value;
            high = any ? std::max(high, *value) : *value;
            any = true;
        }
    }
    if (fromZero) {
        low = std::min(low, 0.0);
        high = std::max(high, 0.0);
    }
    if (!any || low == high) {
        low = any ? low - 1 : 0;
        high = any ? high + 1 : 1;
    }
    valueAxis_->setRange(low, high);
    valueAxis_->applyNiceNumbers();
    // A chart of pies alone has nothing to measure along axes.
    const bool pieOnly = !onAxes && !drawn_.empty();
    valueAxis_->setVisible(!pieOnly);
    categoryAxis_->setVisible(!pieOnly);
}

void ChartDrawing::setLabelsVisible(bool visible)
{
    // Stored so that every later loadPage, which reruns applyLabels, keeps the setting on new
    // slices and points.
    labelsVisible_ = visible;
    applyLabels();
}

void ChartDrawing::applyLabels()
{
    for (const Drawn& drawn : drawn_) {
        switch (drawn.plan.kind) {
        case SeriesKind::Bar:
            // Each bar entry sets the same shared bar series.
            bars_->setLabelsVisible(labelsVisible_);
            bars_->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
            bars_->setLabelsPrecision(10); // whole amounts in full, no exponent
            break;
        case SeriesKind::Pie:
            // loadPage remakes the slices and then calls applyLabels, so new slices get the
            // current setting.
            for (QPieSlice* slice : static_cast<QPieSeries*>(drawn.series)->slices())
                slice->setLabelVisible(labelsVisible_);
            break;
        case SeriesKind::Area: {
            // An area takes its point labels on the area series, not on its upper line.
            auto* area = static_cast<QAreaSeries*>(drawn.series);
            area->setPointLabelsFormat(QStringLiteral("@yPoint"));
            area->setPointLabelsVisible(labelsVisible_);
            break;
        }
        default: {
            auto* xy = static_cast<QXYSeries*>(drawn.series);
            xy->setPointLabelsFormat(QStringLiteral("@yPoint"));
            xy->setPointLabelsVisible(labelsVisible_);
            break;
        }
        }
    }
}

// Visibility of line, point and area markers follows the field's visible flag, and those markers
// and the bar markers are all hidden while legendListsPoints_ is set. Pies get one legend text per
// slice instead.
void ChartDrawing::applyLegend()
{
    QLegend* legend = chart_->legend();
    for (const Drawn& drawn : drawn_) {
        if (drawn.plan.kind == SeriesKind::Bar)
            continue; // a hidden bar field has left the series, and with it its marker
        const QList<QLegendMarker*> markers = legend->markers(drawn.series);
        if (drawn.plan.kind != SeriesKind::Pie) {
            for (QLegendMarker* marker : markers)
                marker->setVisible(drawn.plan.visible && !legendListsPoints_);
            continue;
        }
        const reports::ChartValues& values = data_.values(drawn.plan.numberField);
        // Walks the page skipping nulls exactly as loadPage does, so marker n belongs to the n-th
        // non-null point. The size check stops at whichever runs out first.
        qsizetype slice = 0;
        for (int point = first_; point < first_ + count_; ++point) {
            if (!values[std::size_t(point)])
                continue;
            if (slice < markers.size()) {
                markers[slice]->setLabel(reports::pieLegendText(labels_[point], *values[std::size_t(point)]));
                markers[slice]->setVisible(drawn.plan.visible);
            }
            ++slice;
        }
    }
    if (bars_ != nullptr)
        for (QLegendMarker* marker : legend->markers(bars_))
            marker->setVisible(!legendListsPoints_);
}

std::unique_ptr<ChartDrawing> drawAnalysis(reports::ChartAnalysis& analysis, const QString& title)
{
    auto drawing = std::make_unique<ChartDrawing>(analysis.data(), analysis.labels(), analysis.plan(),
                                                  analysis.request(), title);
    // The constructor's loadPage draws with labels off; the request's setting is applied here,
    // after construction.
    drawing->setLabelsVisible(analysis.request().ShowLabels);
    return drawing;
}

} // namespace dorvex
