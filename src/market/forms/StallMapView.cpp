/*
 * A scrollable grid of stall cells painted straight onto the viewport with paintStallCell. Cell
 * rectangles, hit tests, extent and keyboard moves come from the StallMapLayout functions in
 * content coordinates, shifted by the scroll bars through origin(). setStalls replaces the stalls
 * and the count laid out, and only the first laidOut_ stalls are painted, hit or reached by keys.
 * current_ is the focused stall and pressed_ the stall under a left press. A click on one stall,
 * or Enter, Return or Space on the current one, emits stallActivated.
 */
#include "market/forms/StallMapView.h"

#include "market/StallMapLayout.h"
#include "market/forms/StallCellPainter.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>
#include <utility>

namespace dorvex {

using namespace market;

TStallMapView::TStallMapView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("StallMap"));
    setFocusPolicy(Qt::StrongFocus);
    // Opaque painting is allowed because paintEvent fills its whole area with the window colour
    // before drawing cells.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // One arrow step on the scroll bars moves one row pitch or one cell width.
    verticalScrollBar()->setSingleStep(StallRowPitch);
    horizontalScrollBar()->setSingleStep(StallCellWidth);
}

void TStallMapView::setStalls(std::vector<MapStall> stalls, int laidOut, const QPixmap& picture,
                              bool keepPlace)
{
    const int previous = current_;
    stalls_ = std::move(stalls);
    // A negative count lays out every stall, and a larger one is cut to the size. With 10 stalls,
    // both -1 and 15 give 10.
    laidOut_ = laidOut < 0 ? int(stalls_.size()) : std::min(laidOut, int(stalls_.size()));
    picture_ = picture;
    // A pending press is dropped, so a release after the swap cannot activate an index from the
    // old list.
    pressed_ = -1;
    // The ranges are set for the new extent first, so the scroll values set below are checked
    // against them.
    updateScrollBars();
    if (!keepPlace) {
        horizontalScrollBar()->setValue(0);
        verticalScrollBar()->setValue(0);
        current_ = laidOut_ > 0 ? 0 : -1;
    } else {
        // Keeping place clamps the old index. For example, previous 12 with 8 laid out gives 7,
        // and previous -1 gives 0.
        current_ = laidOut_ > 0 ? std::clamp(previous, 0, laidOut_ - 1) : -1;
    }
    viewport()->update();
}

void TStallMapView::clearStalls()
{
    setStalls({}, 0, QPixmap(), false);
}

void TStallMapView::setColouredByExpiry(bool byExpiry)
{
    byExpiry_ = byExpiry;
    viewport()->update();
}

StallFace TStallMapView::faceOf(int stall) const
{
    // at() checks the index against all stalls, not only those laid out, and throws when it is
    // outside them.
    return stalls_.at(std::size_t(stall)).face(byExpiry_);
}

bool TStallMapView::showsPicture(int stall) const
{
    // This is the same test paintEvent uses to decide whether a cell gets the picture.
    return stall >= 0 && stall < laidOut_ && stalls_[std::size_t(stall)].marked && !picture_.isNull();
}

void TStallMapView::setCurrentStall(int stall)
{
    // Indexes outside the laid-out stalls are ignored, and current_ stays as it was.
    if (stall < 0 || stall >= laidOut_)
        return;
    const int previous = current_;
    current_ = stall;
    // Only the old and new cells are repainted. The old one loses its focus frame and the new one
    // gains it.
    if (previous >= 0)
        viewport()->update(stallRect(previous));
    ensureVisible(stall);
    viewport()->update(stallRect(stall));
}

QPoint TStallMapView::origin() const
{
    // origin() is the negative of the scroll values. A viewport point minus origin() is a content
    // point, and a content rect plus origin() is a viewport rect.
    return QPoint(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
}

QRect TStallMapView::stallRect(int stall) const
{
    return stallCellRect(stall).translated(origin());
}

int TStallMapView::stallAt(const QPoint& viewportPoint) const
{
    return stallCellAt(viewportPoint - origin(), laidOut_);
}

void TStallMapView::updateScrollBars()
{
    const QSize extent = stallMapExtent(laidOut_);
    const QSize shown = viewport()->size();
    verticalScrollBar()->setPageStep(shown.height());
    // For a map 900 tall in a viewport 400 tall, the range is 0 to 500. A map smaller than the
    // viewport gets 0 to 0.
    verticalScrollBar()->setRange(0, std::max(0, extent.height() - shown.height()));
    horizontalScrollBar()->setPageStep(shown.width());
    horizontalScrollBar()->setRange(0, std::max(0, extent.width() - shown.width()));
}

void TStallMapView::ensureVisible(int stall)
{
    // The cell is widened by the map's left and top margins, so scrolling to it also shows the
    // space around it.
    const QRect cell = stallCellRect(stall).adjusted(-StallMapLeft, -StallMapTop, StallMapLeft, StallMapTop);
    const QSize shown = viewport()->size();
    QScrollBar* vertical = verticalScrollBar();
    if (cell.top() < vertical->value())
        vertical->setValue(cell.top());
    else if (cell.bottom() >= vertical->value() + shown.height())
        vertical->setValue(cell.bottom() + 1 - shown.height());
    QScrollBar* horizontal = horizontalScrollBar();
    if (cell.left() < horizontal->value())
        horizontal->setValue(cell.left());
    else if (cell.right() >= horizontal->value() + shown.width())
        horizontal->setValue(cell.right() + 1 - shown.width());
}

int TStallMapView::rowsPerPage() const
{
    // At least one row, so Page Up and Page Down still move in a viewport shorter than a row.
    return std::max(1, viewport()->height() / StallRowPitch);
}

void TStallMapView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QRect area = event->rect();
    painter.fillRect(area, palette().color(QPalette::Window));
    if (laidOut_ == 0)
        return;
    // Only the rows that reach into the area to paint.
    const QRect content = area.translated(-origin());
    // Rows are taken from the paint area's top and bottom in content coordinates. Points above the
    // top margin clamp to row 0.
    const int firstRow = std::max(0, (content.top() - StallMapTop) / StallRowPitch);
    const int lastRow = std::max(0, (content.bottom() - StallMapTop) / StallRowPitch);
    // Painting stops at the last laid-out stall even when the area reaches further.
    const int end = std::min(laidOut_, (lastRow + 1) * StallsPerRow);
    const bool focused = hasFocus();
    for (int k = firstRow * StallsPerRow; k < end; ++k) {
        const QRect cell = stallRect(k);
        // Rows are whole, so cells in them that lie outside the area across are skipped.
        if (!cell.intersects(area))
            continue;
        const MapStall& stall = stalls_[std::size_t(k)];
        StallCellLook look;
        look.face = faceColour(stall.face(byExpiry_), palette());
        look.caption = stall.number;
        look.picture = stall.marked && !picture_.isNull() ? &picture_ : nullptr;
        // The frame is drawn only while the widget has focus. focusInEvent and focusOutEvent
        // repaint the current cell when that changes.
        look.focused = focused && k == current_;
        paintStallCell(painter, cell, look);
    }
}

void TStallMapView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void TStallMapView::scrollContentsBy(int dx, int dy)
{
    // The viewport moves the pixels already drawn and repaints only the strip that scrolling
    // exposed.
    viewport()->scroll(dx, dy);
}

bool TStallMapView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        // The tip is tied to the cell's rect, so Qt hides it once the mouse leaves that cell. A
        // stall with no hint, or a point on no stall, hides any tip shown.
        const int stall = stallAt(help->pos());
        if (stall >= 0 && !stalls_[std::size_t(stall)].hint.isEmpty())
            QToolTip::showText(help->globalPos(), stalls_[std::size_t(stall)].hint, viewport(),
                               stallRect(stall));
        else
            QToolTip::hideText();
        // The tooltip event is consumed here, so the base class never handles it.
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void TStallMapView::mousePressEvent(QMouseEvent* event)
{
    // Any press clears pressed_. A press off the stalls, or with another button, cannot complete a
    // click.
    pressed_ = -1;
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    const int stall = stallAt(event->position().toPoint());
    if (stall >= 0) {
        setCurrentStall(stall);
        pressed_ = stall;
    }
}

void TStallMapView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mouseReleaseEvent(event);
    // std::exchange reads and clears pressed_ in one step, so one press gives at most one
    // activation.
    const int pressed = std::exchange(pressed_, -1);
    // A click: pressed and released on the same stall.
    if (pressed >= 0 && stallAt(event->position().toPoint()) == pressed)
        emit stallActivated(pressed);
}

void TStallMapView::moveTo(int stall)
{
    // A negative result from the layout's move functions means no move, and current_ stays as it
    // was.
    if (stall >= 0)
        setCurrentStall(stall);
}

void TStallMapView::keyPressEvent(QKeyEvent* event)
{
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    switch (event->key()) {
    case Qt::Key_Left:
        return moveTo(movedStall(current_, StallMove::Left, laidOut_));
    case Qt::Key_Right:
        return moveTo(movedStall(current_, StallMove::Right, laidOut_));
    case Qt::Key_Up:
        return moveTo(movedStall(current_, StallMove::Up, laidOut_));
    case Qt::Key_Down:
        return moveTo(movedStall(current_, StallMove::Down, laidOut_));
    case Qt::Key_Home:
        // Ctrl+Home goes to the first stall, and plain Home to the start of the current row. End
        // works the same way towards the last stall and the row's end.
        return moveTo(movedStall(current_, control ? StallMove::First : StallMove::RowStart, laidOut_));
    case Qt::Key_End:
        return moveTo(movedStall(current_, control ? StallMove::Last : StallMove::RowEnd, laidOut_));
    case Qt::Key_PageUp:
        // A page is as many whole rows as the viewport shows, at least one.
        return moveTo(movedStallByRows(current_, -rowsPerPage(), laidOut_));
    case Qt::Key_PageDown:
        return moveTo(movedStallByRows(current_, rowsPerPage(), laidOut_));
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // current_ is -1 when nothing is laid out, so activation is checked against the laid-out
        // range.
        if (current_ >= 0 && current_ < laidOut_)
            emit stallActivated(current_);
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void TStallMapView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // The focus frame depends on hasFocus, so the current cell is repainted whenever focus arrives
    // or leaves.
    if (current_ >= 0)
        viewport()->update(stallRect(current_));
}

void TStallMapView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    if (current_ >= 0)
        viewport()->update(stallRect(current_));
}

} // namespace dorvex
