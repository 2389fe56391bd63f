#pragma once

#include "reports/ChartData.h"

#include <QString>
#include <QStringList>

namespace dorvex::reports {

// A value as the labels show it: up to two decimals, no trailing zeros ("12", "3.5").
QString chartNumber(double value);

// The labels of a pie's slices: each slice's share of the total and the total,
// "25%，共120". Empty values give no slice and an empty text.
QStringList pieSliceLabels(const ChartValues& values);

// A pie's legend entry for a slice: its label and its value, "服装 25".
QString pieLegendText(const QString& label, double value);

// The categories of the label axis for the labels of a page. The axis needs distinct texts,
// so a repeated or empty label gets an invisible suffix; with more labels than maxShown, only
// every n-th keeps its text so that the axis stays readable and quick to draw.
QStringList axisCategories(const QStringList& labels, int maxShown);

} // namespace dorvex::reports
