/*
 * Draws the picture of one point marker for a chart series. `markerImage` paints the requested
 * shape into a transparent 36-pixel square, filled with the series colour and outlined in a darker
 * shade of it. The local `star` helper supplies the corner points for the star shape. The two
 * cross shapes are drawn as thick lines in the plain colour, and the small dot is drawn without an
 * outline.
 */
#include "reports/forms/ChartMarkers.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

namespace dorvex {

namespace {

// The ten corners alternate between the outer and inner radius and step by π/5 (36 degrees),
// starting at -π/2. Corner 0 therefore sits straight above the centre (y grows downward) on the
// outer radius, and corner 1 sits at -54 degrees on the inner radius, giving five points.
QPolygonF star(const QPointF& centre, double outer, double inner)
{
    QPolygonF points;
    for (int corner = 0; corner < 10; ++corner) {
        const double radius = corner % 2 == 0 ? outer : inner;
        const double angle = -M_PI / 2 + corner * M_PI / 5;
        points << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    }
    return points;
}

} // namespace

QImage markerImage(reports::MarkerShape shape, const QColor& colour)
{
    using reports::MarkerShape;
    // Drawn large and scaled down by the series, so that edges stay smooth.
    constexpr int Size = 36;
    QImage image(Size, Size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour.darker(160), 3));
    painter.setBrush(colour);
    // The 3-pixel inset leaves room for the half of the 3-pixel pen that falls outside each path,
    // so outlines are not clipped: the box is 36 - 6 = 30 wide with its centre at (18, 18).
    const QRectF box(3, 3, Size - 6, Size - 6);
    const QPointF centre = box.center();
    switch (shape) {
    case MarkerShape::Rectangle:
        painter.drawRect(box);
        break;
    case MarkerShape::Circle:
        painter.drawEllipse(box);
        break;
    case MarkerShape::Triangle:
        painter.drawPolygon(QPolygonF({QPointF(centre.x(), box.top()), box.bottomRight(), box.bottomLeft()}));
        break;
    case MarkerShape::DownTriangle:
        painter.drawPolygon(QPolygonF({box.topLeft(), box.topRight(), QPointF(centre.x(), box.bottom())}));
        break;
    case MarkerShape::Cross:
        // A cross has no area to fill, so it is stroked in the full colour with a wider pen
        // instead of the darker outline.
        painter.setPen(QPen(colour, 6));
        painter.drawLine(QPointF(centre.x(), box.top()), QPointF(centre.x(), box.bottom()));
        painter.drawLine(QPointF(box.left(), centre.y()), QPointF(box.right(), centre.y()));
        break;
    case MarkerShape::DiagonalCross:
        painter.setPen(QPen(colour, 6));
        painter.drawLine(box.topLeft(), box.bottomRight());
        painter.drawLine(box.topRight(), box.bottomLeft());
        break;
    case MarkerShape::Star:
        // With the 30-pixel box this gives an outer radius of 15 and an inner radius of 6.
        painter.drawPolygon(star(centre, box.width() / 2, box.width() / 5));
        break;
    case MarkerShape::Diamond:
        painter.drawPolygon(QPolygonF({QPointF(centre.x(), box.top()), QPointF(box.right(), centre.y()),
                                       QPointF(centre.x(), box.bottom()), QPointF(box.left(), centre.y())}));
        break;
    case MarkerShape::SmallDot:
        painter.setPen(Qt::NoPen);
        // A radius of 6 pixels, so the dot spans a third of the 36-pixel image.
        painter.drawEllipse(centre, Size / 6.0, Size / 6.0);
        break;
    }
    return image;
}

} // namespace dorvex
