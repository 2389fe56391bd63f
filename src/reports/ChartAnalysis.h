#pragma once

#include "reports/ChartData.h"
#include "reports/ChartPages.h"
#include "reports/DateRec.h"
#include "reports/SeriesKind.h"

#include <QList>
#include <optional>
#include <vector>

namespace dorvex::reports {

// One series as the chart draws it.
struct SeriesPlan
{
    int numberField = 0; // position among the number fields
    QString title;       // the field name
    SeriesKind kind = SeriesKind::PointLine;
    bool visible = true;
    std::optional<MarkerShape> marker; // line-with-points series only
};

// What a built chart holds: a series per number field, in field order.
struct ChartPlan
{
    std::vector<SeriesPlan> series;
    // With a pie among the series the legend lists the points (one entry per slice), otherwise
    // the series.
    bool legendListsPoints = false;
};

// The choices of a chart window without the window: the label field, the checked series, the
// curve whose kind is shown, the kinds (in the process-wide kind table) and the pages. The
// window shows this state and rebuilds its chart when an action says so.
class ChartAnalysis
{
public:
    // Opens on the first field as labels, every number field checked, and the first number
    // field's kind shown as if the user had chosen that field (so a pie keeps only it checked).
    ChartAnalysis(const TDateRec& request, const db::DataSet& dataSet,
                  SeriesKindTable& kinds = SeriesKinds());

    const TDateRec& request() const { return request_; }
    const ChartData& data() const { return data_; }

    int xField() const { return xField_; }
    void chooseXField(int fieldIndex) { xField_ = fieldIndex; }
    // The labels of the points: the chosen field's texts (none without fields).
    QStringList labels() const;

    const QList<bool>& checked() const { return checked_; }
    void setChecked(int numberField, bool checked) { checked_[numberField] = checked; }

    // The number field whose kind "类型" shows, and that kind; none without number fields.
    int curve() const { return curve_; }
    std::optional<SeriesKind> shownKind() const { return shownKind_; }
    // Shows the field's kind (its default stored first when it has none). Returns true when the
    // kind shown changed: that acts as a choice of the kind, and the chart is to be rebuilt.
    bool chooseCurve(int numberField);
    // The kind for the chosen curve: a pie leaves only that curve checked. The chart is to be
    // rebuilt.
    void chooseKind(SeriesKind kind);

    // The series of a chart built now, the kinds looked up (and defaults stored) in field order.
    ChartPlan plan();

    ChartPages pages;

private:
    TDateRec request_;
    ChartData data_;
    SeriesKindTable& kinds_;
    int xField_ = 0;
    QList<bool> checked_;
    int curve_ = -1;
    std::optional<SeriesKind> shownKind_;
};

} // namespace dorvex::reports
