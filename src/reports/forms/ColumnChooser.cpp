/*
 * Shows a tool window that lists the grid's hidden columns and takes part in the column drag and
 * drop of `ColumnDrag`. `setHiddenColumns` fills the list with headings and keeps the column
 * numbers in the same order, so a list row maps to its column by index. A column dropped in from
 * elsewhere raises `columnDroppedIn`. A drag out of the list is started from the event filter on
 * the list's viewport, which is where the list's mouse events arrive.
 */
#include "reports/forms/ColumnChooser.h"

#include "reports/forms/ColumnDrag.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace dorvex {

ColumnChooser::ColumnChooser(QWidget* parent) : QDialog(parent, Qt::Tool), list_(new QListWidget(this))
{
    setWindowTitle(QStringLiteral("列选择器"));
    setAcceptDrops(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("把列标题拖到这里就隐藏那一列；\n把这里的列拖回标题行就再显示。"), this));
    layout->addWidget(list_);
    // The list itself refuses drops, so drags over it are handled by this dialog's own drag
    // handlers.
    list_->setAcceptDrops(false);
    list_->viewport()->installEventFilter(this);
    resize(200, 300);
}

void ColumnChooser::setHiddenColumns(const QList<int>& columns, const QStringList& headings)
{
    // Rows of `columns_` must line up with `headings`; the event filter looks up the column by the
    // row index.
    columns_ = columns;
    list_->clear();
    list_->addItems(headings);
}

void ColumnChooser::dragEnterEvent(QDragEnterEvent* event)
{
    // Drags that began in this list are refused, so an entry dropped back into the chooser does
    // nothing.
    if (draggedColumn(event->mimeData()) && event->source() != list_)
        event->acceptProposedAction();
}

void ColumnChooser::dragMoveEvent(QDragMoveEvent* event)
{
    if (draggedColumn(event->mimeData()) && event->source() != list_)
        event->acceptProposedAction();
}

void ColumnChooser::dropEvent(QDropEvent* event)
{
    const std::optional<int> column = draggedColumn(event->mimeData());
    if (!column || event->source() == list_)
        return;
    event->acceptProposedAction();
    emit columnDroppedIn(*column);
}

bool ColumnChooser::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != list_->viewport())
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress)
        pressedAt_ = static_cast<QMouseEvent*>(event)->position().toPoint();
    if (event->type() == QEvent::MouseMove && (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton) &&
        (static_cast<QMouseEvent*>(event)->position().toPoint() - pressedAt_).manhattanLength() >=
            QApplication::startDragDistance()) {
        // A press on empty space gives a null item and row -1. The bounds check also covers a
        // headings list longer than `columns_`.
        const int row = list_->row(list_->itemAt(pressedAt_));
        if (row >= 0 && row < columns_.size()) {
            dragColumn(list_, columns_.at(row), list_->item(row)->text());
            // Returning true keeps the list from also treating the move as its own selection drag.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace dorvex
