#pragma once

#include "platform/print/PrintJob.h"

#include <QPageLayout>
#include <QRectF>
#include <QString>

class QChart;
class QPainter;

namespace dorvex {

// Draws the chart into the target, laid out for the target's shape. The chart must be in a
// scene (a chart view's or its own).
void paintChart(QChart& chart, QPainter& painter, const QRectF& target);

// One page holding the chart, in the orientation given. The chart must outlive the job.
print::PrintJob chartPrintJob(QChart& chart, const QString& title, QPageLayout::Orientation orientation);

// The orientation the current printer is set to; with no printer (a PDF stands in) landscape.
QPageLayout::Orientation printerOrientation();

// Saves the chart as a picture (.png, 1100 x 770) or a one-page landscape PDF (.pdf), under a temporary
// name first, so that a failure leaves no file and an older one as it was. Any other ending
// and a file that cannot be written are errors.
void saveChart(QChart& chart, const QString& title, const QString& fileName);

} // namespace dorvex
