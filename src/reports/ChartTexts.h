#pragma once

#include "reports/ChartData.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace dorvex::reports {

// A value as the labels show it: up to two decimals, no trailing zeros ("12", "3.5").
QString chartNumber(double value);

// The labels of a pie's slices: each slice's share of the total and the total,
// "25%，共120". Empty values give no slice and an empty text.
QStringList pieSliceLabels(const ChartValues& values);

// The most characters of a label a chart shows; a longer one is cut and ends in "…", so that
// the chart lays out a long text as quickly as a short one.
constexpr qsizetype LongestChartLabel = 40;
QString shownLabel(const QString& label);

// A pie's legend entry for a slice: its label (as shownLabel gives it) and its value, "服装 25".
QString pieLegendText(const QString& label, double value);

// A label the label axis shows, at the position of its point on the page.
struct AxisLabel
{
    int point = 0;
    QString text;
};

// The labels of a page as the label axis shows them (as shownLabel gives them): every n-th when
// there are more than maxShown (so that the axis stays readable and quick to draw), empty ones
// left out. The axis needs distinct texts, so a repeated text gets an invisible suffix.
std::vector<AxisLabel> axisLabels(const QStringList& labels, int maxShown);

} // namespace dorvex::reports
