#pragma once

#include "market/StallColours.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QString>

class QPainter;
class QPalette;

namespace dorvex::market {

// How a stall (or a legend swatch) is drawn: a raised face in its colour, the picture above a
// white caption when it has one, and a dotted frame while it has the keyboard focus.
struct StallCellLook
{
    QColor face;
    QString caption;
    const QPixmap* picture = nullptr;
    bool focused = false;
};

// "宋体" 14 pixels high.
QFont stallCaptionFont();
// A face of its own, or the palette's button face.
QColor faceColour(const StallFace& face, const QPalette& palette);
// The picture as read from its file, its background (the colour of the bottom-left pixel) see-through.
QPixmap expiryPicture(const QString& file);

void paintStallCell(QPainter& painter, const QRect& rect, const StallCellLook& look);

} // namespace dorvex::market
