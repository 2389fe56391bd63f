/*
 * Draws one stall cell with QPainter in this order: a flat fill, a raised edge, an optional
 * picture centred at the top, a shadowed caption, and a focus frame. The helpers supply the
 * caption font, a face colour that falls back to the palette, and a picture masked by its corner
 * colour. The map view calls faceColour and then paintStallCell for each cell it paints.
 */
#include "market/forms/StallCellPainter.h"

#include <QBitmap>
#include <QImage>
#include <QPainter>
#include <QPalette>

namespace dorvex::market {

QFont stallCaptionFont()
{
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(14);
    return font;
}

QColor faceColour(const StallFace& face, const QPalette& palette)
{
    // A face with no colour of its own takes the palette's button colour.
    return face ? *face : palette.color(QPalette::Button);
}

QPixmap expiryPicture(const QString& file)
{
    // A file that cannot be read gives a null pixmap. paintStallCell and the map view both test
    // isNull before drawing one.
    QImage image(file);
    if (image.isNull())
        return QPixmap();
    QPixmap picture = QPixmap::fromImage(image);
    // The mask is built from the colour of the bottom-left pixel. That pixel exists only because
    // the null-image case returned above.
    picture.setMask(QBitmap::fromImage(image.createMaskFromColor(image.pixel(0, image.height() - 1))));
    return picture;
}

void paintStallCell(QPainter& painter, const QRect& rect, const StallCellLook& look)
{
    painter.fillRect(rect, look.face);
    // A raised edge: light above and left, dark below and right.
    const QRect edge = rect.adjusted(0, 0, -1, -1);
    painter.setPen(look.face.lighter(170));
    painter.drawLine(edge.topLeft(), edge.topRight());
    painter.drawLine(edge.topLeft(), edge.bottomLeft());
    // darker(250) divides the face's value by 2.5, and lighter(170) above raises it by 70%, so the
    // edge follows any face colour.
    painter.setPen(look.face.darker(250));
    painter.drawLine(edge.bottomLeft(), edge.bottomRight());
    painter.drawLine(edge.topRight(), edge.bottomRight());

    QRect captionRect = rect.adjusted(2, 2, -2, -2);
    if (look.picture && !look.picture->isNull()) {
        const QSize size = look.picture->size();
        // The picture is centred across the cell and sits 3 px below its top. A cell 80 wide with
        // a 32-wide picture puts it at left + 24. The caption then starts under the picture.
        const QPoint at(rect.left() + (rect.width() - size.width()) / 2, rect.top() + 3);
        painter.drawPixmap(at, *look.picture);
        captionRect.setTop(at.y() + size.height());
    }
    if (!look.caption.isEmpty()) {
        painter.setFont(stallCaptionFont());
        // White as the caption is, with a dark shadow so that it reads on light faces too.
        painter.setPen(QColor(40, 40, 40));
        // The shadow is offset one pixel right and down and drawn first, so the white text lies
        // over it.
        painter.drawText(captionRect.translated(1, 1), Qt::AlignCenter, look.caption);
        painter.setPen(Qt::white);
        painter.drawText(captionRect, Qt::AlignCenter, look.caption);
    }
    if (look.focused) {
        // Black dots on white: seen on every face.
        const QRect frame = rect.adjusted(3, 3, -4, -4);
        painter.setPen(Qt::white);
        // A solid white pass under the dotted black one makes the gaps between the dots white, not
        // face-coloured.
        painter.drawRect(frame);
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawRect(frame);
    }
}

} // namespace dorvex::market
