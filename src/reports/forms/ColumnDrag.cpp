/*
 * Carries a grid column number through drag and drop under a private MIME type. `dragColumn` packs
 * the number as text and runs a move drag that shows a small picture of the heading.
 * `draggedColumn` reads the number back for each drop target.
 */
#include "reports/forms/ColumnDrag.h"

#include <QDrag>
#include <QFontMetrics>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace dorvex {

namespace {

// The one format both functions agree on; `draggedColumn` ignores drags carrying any other data.
const QString ColumnMimeType = QStringLiteral("application/x-dorvex-grid-column");

// The heading under the pointer while it is dragged.
QPixmap labelPixmap(const QWidget* source, const QString& label)
{
    const QFontMetrics metrics(source->font());
    // The pixmap is padded 6 pixels on each side horizontally and 3 pixels vertically around the
    // text. The border rectangle is shrunk by one pixel so that it lies inside the pixmap.
    QPixmap pixmap(metrics.horizontalAdvance(label) + 12, metrics.height() + 6);
    pixmap.fill(source->palette().color(QPalette::Button));
    QPainter painter(&pixmap);
    painter.setPen(source->palette().color(QPalette::ButtonText));
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    painter.drawText(pixmap.rect(), Qt::AlignCenter, label);
    return pixmap;
}

} // namespace

Qt::DropAction dragColumn(QWidget* source, int column, const QString& label)
{
    auto* data = new QMimeData;
    data->setData(ColumnMimeType, QByteArray::number(column));
    auto* drag = new QDrag(source);
    drag->setMimeData(data);
    drag->setPixmap(labelPixmap(source, label));
    // `exec` blocks in its own event loop until the drop or cancel. The drag is parented to
    // `source`.
    return drag->exec(Qt::MoveAction);
}

std::optional<int> draggedColumn(const QMimeData* data)
{
    if (data == nullptr || !data->hasFormat(ColumnMimeType))
        return std::nullopt;
    bool ok = false;
    const int column = data->data(ColumnMimeType).toInt(&ok);
    // Bytes that do not parse as a whole number yield nothing, just as a missing format does.
    return ok ? std::optional<int>(column) : std::nullopt;
}

} // namespace dorvex
