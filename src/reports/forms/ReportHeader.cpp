/*
 * Paints headings on several levels: the headings in visual order go to print::headingLevels for
 * the height and to print::headingCells for cells spanning runs of visual columns. Each cell is
 * drawn as one header control across the sections from its first to its last column. Moving or
 * sizing a section repaints everything, since a shared cell may change its span.
 */
#include "reports/forms/ReportHeader.h"

#include "platform/print/HeadingCells.h"

#include <QPainter>
#include <QStyleOptionHeader>

namespace dorvex::reports {

ReportHeader::ReportHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsMovable(true);
    // Headings cannot be clicked; sections can still be moved.
    setSectionsClickable(false);
    setDefaultAlignment(Qt::AlignCenter);
    connect(this, &QHeaderView::sectionMoved, this, [this] {
        // After a move the geometry is updated and the whole viewport repainted, not only the
        // moved section.
        updateGeometries();
        viewport()->update();
    });
    connect(this, &QHeaderView::sectionResized, this, [this] { viewport()->update(); });
}

QStringList ReportHeader::headingsOnScreen() const
{
    QStringList headings;
    if (!model())
        return headings;
    for (int visual = 0; visual < count(); ++visual)
        headings.append(model()->headerData(logicalIndex(visual), Qt::Horizontal).toString());
    return headings;
}

int ReportHeader::levelHeight() const
{
    // A text line plus 8 pixels per level.
    return fontMetrics().height() + 8;
}

QSize ReportHeader::sizeHint() const
{
    QSize hint = QHeaderView::sizeHint();
    // Example: two levels at a font height of 14 give 2 × 22 = 44.
    hint.setHeight(print::headingLevels(headingsOnScreen()) * levelHeight());
    return hint;
}

void ReportHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const QStringList headings = headingsOnScreen();
    const int levels = print::headingLevels(headings);
    // max(1, …) keeps the division defined when there are no headings.
    const int rowHeight = viewport()->height() / std::max(1, levels);
    for (const print::HeadingCell& cell : print::headingCells(headings)) {
        const int left = sectionViewportPosition(logicalIndex(cell.firstColumn));
        const int right = sectionViewportPosition(logicalIndex(cell.lastColumn)) + sectionSize(logicalIndex(cell.lastColumn));
        const int top = cell.level * rowHeight;
        // A cell reaching the last level stretches to the bottom and takes up the rounding:
        // viewport 45 high, 2 levels, rows of 22, so a cell on level 1 gets 23.
        const int height = cell.level + cell.levelCount >= levels ? viewport()->height() - top : cell.levelCount * rowHeight;
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = QRect(left, top, right - left, height);
        option.text = cell.text;
        option.textAlignment = Qt::AlignCenter;
        // Every cell is drawn as a middle section.
        option.position = QStyleOptionHeader::Middle;
        style()->drawControl(QStyle::CE_Header, &option, &painter, this);
    }
}

} // namespace dorvex::reports
