/*
 * Shows the grid's grouping as a row of draggable heading chips and turns drops and drag-outs into
 * new grouping lists. It never changes its own state on a drop: it emits groupingChanged with the
 * proposed order and waits for setGrouping to redraw, so columns_ holds the last grouping its
 * owner passed in. A chip drag and a drop on the box meet through droppedInside_, which dropEvent
 * sets while dragColumn is running and eventFilter reads after it returns.
 */
#include "reports/forms/GroupByBox.h"

#include "reports/forms/ColumnDrag.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

namespace dorvex {

GroupByBox::GroupByBox(QWidget* parent)
    : QFrame(parent), layout_(new QHBoxLayout(this)),
      hint_(new QLabel(QStringLiteral("把列标题拖到这里，就按那一列分组"), this))
{
    setAcceptDrops(true);
    setFrameShape(QFrame::StyledPanel);
    setMinimumHeight(34);
    hint_->setEnabled(false);
    layout_->setContentsMargins(6, 4, 6, 4);
    layout_->addWidget(hint_);
    // The stretch after the hint keeps the chips packed to the left; chips are inserted by index
    // ahead of both the hint and the stretch.
    layout_->addStretch();
}

void GroupByBox::setGrouping(const QList<int>& columns, const QStringList& headings)
{
    // Later: a chip may be the one whose drag is still on the stack.
    for (QLabel* chip : chips_) {
        layout_->removeWidget(chip);
        chip->hide();
        chip->deleteLater();
    }
    chips_.clear();
    columns_ = columns;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        // headings.value gives an empty caption when fewer headings than columns are passed.
        auto* chip = new QLabel(headings.value(i), this);
        chip->setFrameShape(QFrame::Box);
        chip->setMargin(3);
        chip->setCursor(Qt::OpenHandCursor);
        chip->setToolTip(QStringLiteral("拖出这个框就不再按这一列分组"));
        // The box filters each chip's mouse events, which is how drags start from chips.
        chip->installEventFilter(this);
        layout_->insertWidget(int(i), chip);
        chips_.append(chip);
    }
    hint_->setVisible(columns.isEmpty());
}

// Returns the slot a drop falls in: before the first chip whose centre lies right of the point,
// otherwise after all chips. With chip centres at 50 and 150, x=120 gives 1 and x=200 gives 2.
int GroupByBox::dropPosition(const QPoint& at) const
{
    for (qsizetype i = 0; i < chips_.size(); ++i) {
        if (at.x() < chips_.at(i)->geometry().center().x())
            return int(i);
    }
    return int(chips_.size());
}

void GroupByBox::dragEnterEvent(QDragEnterEvent* event)
{
    if (draggedColumn(event->mimeData()))
        event->acceptProposedAction();
}

void GroupByBox::dragMoveEvent(QDragMoveEvent* event)
{
    if (draggedColumn(event->mimeData()))
        event->acceptProposedAction();
}

void GroupByBox::dropEvent(QDropEvent* event)
{
    const std::optional<int> column = draggedColumn(event->mimeData());
    if (!column)
        return;
    event->acceptProposedAction();
    // Records whether the drop came from this box's own chip, so the chip's drag code knows not to
    // ungroup the column.
    droppedInside_ = event->source() == this;
    QList<int> grouping = columns_;
    int position = dropPosition(event->position().toPoint());
    const qsizetype was = grouping.indexOf(*column);
    // Moving a column that is already grouped: removing it first shifts the later slots left by
    // one. E.g. with [4,7,9] and 4 dropped at slot 2, removal gives [7,9] and position 1, so the
    // result is [7,4,9].
    if (was >= 0) {
        grouping.removeAt(was);
        if (was < position)
            --position;
    }
    grouping.insert(position, *column);
    // Only a real change is emitted, so a chip dropped back in its own place does nothing.
    if (grouping != columns_)
        emit groupingChanged(grouping);
}

bool GroupByBox::eventFilter(QObject* watched, QEvent* event)
{
    const qsizetype chip = chips_.indexOf(qobject_cast<QLabel*>(watched));
    // Events of objects other than chips go to the base unchanged.
    if (chip < 0)
        return QFrame::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        pressedAt_ = static_cast<QMouseEvent*>(event)->position().toPoint();
        // The press is swallowed and only its position is kept, for measuring the drag distance.
        return true;
    }
    // A drag starts once the left button has moved the platform's start distance away from the
    // press.
    if (event->type() == QEvent::MouseMove && (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton) &&
        (static_cast<QMouseEvent*>(event)->position().toPoint() - pressedAt_).manhattanLength() >=
            QApplication::startDragDistance()) {
        const int column = columns_.at(chip);
        droppedInside_ = false;
        dragColumn(this, column, chips_.at(chip)->text());
        // Dropped back into the box the drop has reordered; anywhere else the grouping goes.
        if (!droppedInside_) {
            QList<int> grouping = columns_;
            grouping.removeAll(column);
            emit groupingChanged(grouping);
        }
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace dorvex
