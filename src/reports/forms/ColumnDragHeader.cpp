/*
 * Makes the grid's heading tell apart three gestures. A click sorts, a sideways drag is left to
 * `QHeaderView` to move the section, and a drag out of the row above or below it starts a column
 * drag and drop. The press records the column and the point in `pressedColumn_` and `pressedAt_`.
 * The move decides whether to start the outside drag and sets `dragged_`. The release emits
 * `sortClicked` only when nothing of the kind happened. Drops of columns coming from elsewhere
 * raise `columnDroppedIn` with the insertion position.
 */
#include "reports/forms/ColumnDragHeader.h"

#include "reports/forms/ColumnDrag.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QMouseEvent>

namespace dorvex {

ColumnDragHeader::ColumnDragHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsMovable(true);
    setSectionsClickable(true);
    setSortIndicatorShown(true);
    setAcceptDrops(true);
    setDefaultAlignment(Qt::AlignCenter);
}

void ColumnDragHeader::mousePressEvent(QMouseEvent* event)
{
    dragged_ = false;
    // Only a left press arms the gesture. Any other button, or a press beyond the last section,
    // leaves -1, which blocks both the drag and the click.
    pressedColumn_ = event->button() == Qt::LeftButton ? logicalIndexAt(event->position().toPoint()) : -1;
    pressedAt_ = event->position().toPoint();
    QHeaderView::mousePressEvent(event);
}

void ColumnDragHeader::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // Down (or up) out of the heading row: the column leaves the grid by drag and drop; along the
    // row it is moved among the columns as usual.
    if (pressedColumn_ >= 0 && (event->buttons() & Qt::LeftButton) && !rect().contains(at) &&
        std::abs(at.y() - pressedAt_.y()) >= QApplication::startDragDistance()) {
        const int column = pressedColumn_;
        // Cleared before the drag runs its nested event loop, so later moves cannot start a second
        // drag for the same press.
        pressedColumn_ = -1;
        dragged_ = true;
        dragColumn(this, column, model()->headerData(column, Qt::Horizontal).toString());
        // The drag took the release: end the press as if the button came up where it went down.
        QMouseEvent release(QEvent::MouseButtonRelease, pressedAt_, mapToGlobal(pressedAt_), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        // The base class sees a release at the press point, so it ends the press it began without
        // acting on the far-off pointer position.
        QHeaderView::mouseReleaseEvent(&release);
        return;
    }
    QHeaderView::mouseMoveEvent(event);
}

void ColumnDragHeader::mouseReleaseEvent(QMouseEvent* event)
{
    const int column = pressedColumn_;
    // A click needs the armed column, no outside drag, a release within the start-drag distance,
    // and a release over the same section. With a distance of 10, a release 3 pixels away still
    // counts.
    const bool click = column >= 0 && !dragged_ &&
                       (event->position().toPoint() - pressedAt_).manhattanLength() < QApplication::startDragDistance() &&
                       logicalIndexAt(event->position().toPoint()) == column;
    pressedColumn_ = -1;
    QHeaderView::mouseReleaseEvent(event);
    // Emitted after the base class has handled the release, so the heading has finished its own
    // state first.
    if (click)
        emit sortClicked(column, event->modifiers() & Qt::ShiftModifier);
}

void ColumnDragHeader::dragEnterEvent(QDragEnterEvent* event)
{
    if (draggedColumn(event->mimeData()) && event->source() != this)
        event->acceptProposedAction();
}

void ColumnDragHeader::dragMoveEvent(QDragMoveEvent* event)
{
    if (draggedColumn(event->mimeData()) && event->source() != this)
        event->acceptProposedAction();
}

void ColumnDragHeader::dropEvent(QDropEvent* event)
{
    const std::optional<int> column = draggedColumn(event->mimeData());
    if (!column || event->source() == this)
        return;
    event->acceptProposedAction();
    // `visualIndexAt` gives -1 past the last section; `count()` then means the column is appended
    // at the end.
    const int at = visualIndexAt(event->position().toPoint().x());
    emit columnDroppedIn(*column, at < 0 ? count() : at);
}

} // namespace dorvex
