/*
 * Holds a chart window's choices over one ChartData copy of the result. The constructor checks
 * every number field, sizes the pages to the row count and picks the first number field as the
 * curve, which stores its kind in the table and shows it. plan() reads the kind table again for
 * each field, so kinds set through chooseKind or elsewhere in the table show in the next rebuild.
 */
#include "reports/ChartAnalysis.h"

namespace dorvex::reports {

ChartAnalysis::ChartAnalysis(const TDateRec& request, const db::DataSet& dataSet, SeriesKindTable& kinds)
    : request_(request), data_(dataSet), kinds_(kinds)
{
    checked_ = QList<bool>(data_.numberFields().size(), true);
    pages.setPointCount(data_.rowCount());
    if (!data_.numberFields().isEmpty())
        chooseCurve(0);
}

QStringList ChartAnalysis::labels() const
{
    // An out-of-range label field gives one empty label per row, so the label count still matches
    // the point count.
    if (xField_ < 0 || xField_ >= data_.fieldNames().size())
        return QStringList(data_.rowCount(), QString());
    return data_.labels(xField_);
}

bool ChartAnalysis::chooseCurve(int numberField)
{
    curve_ = numberField;
    const SeriesKind kind =
        kinds_.kindFor(data_.numberFields()[numberField], seriesKindOf(request_.DefaultKind));
    // shownKind_ starts empty, so the first call always goes on to chooseKind.
    if (shownKind_ == kind)
        return false;
    chooseKind(kind);
    return true;
}

void ChartAnalysis::chooseKind(SeriesKind kind)
{
    shownKind_ = kind;
    if (curve_ < 0)
        return;
    // A pie draws one series, so checking narrows to the curve; other kinds leave the checks as
    // they are.
    if (kind == SeriesKind::Pie)
        for (qsizetype field = 0; field < checked_.size(); ++field)
            checked_[field] = field == curve_;
    kinds_.setKind(data_.numberFields()[curve_], kind);
}

ChartPlan ChartAnalysis::plan()
{
    ChartPlan plan;
    const SeriesKind defaultKind = seriesKindOf(request_.DefaultKind);
    int pointLines = 0;
    for (int field = 0; field < data_.numberFields().size(); ++field) {
        SeriesPlan series;
        series.numberField = field;
        series.title = data_.numberFields()[field];
        series.kind = kinds_.kindFor(series.title, defaultKind);
        series.visible = checked_[field];
        // Markers are numbered over line-with-points series only: the second such series gets
        // markerShapeFor(1), whatever kinds lie between.
        if (series.kind == SeriesKind::PointLine)
            series.marker = markerShapeFor(pointLines++);
        if (series.kind == SeriesKind::Pie)
            plan.legendListsPoints = true;
        plan.series.push_back(series);
    }
    return plan;
}

} // namespace dorvex::reports
