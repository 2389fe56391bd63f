#pragma once

#include "reports/SeriesKind.h"

#include <QColor>
#include <QImage>

namespace dorvex {

// The picture of a point marker in the series' colour, drawn at MarkerSize pixels.
constexpr int MarkerSize = 9;
QImage markerImage(reports::MarkerShape shape, const QColor& colour);

} // namespace dorvex
