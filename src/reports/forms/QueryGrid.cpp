/*
 * A read-only tree view over QueryGridModel that shows rows flat or grouped and sorted, and
 * supplies text and export views of what it shows. Grouping and sorting both go through rearrange,
 * which hands the full grouping and sort lists to the model, redoes spanned group rows, root
 * decoration and the header's sort indicator, and emits groupingChanged only when the grouping
 * differs. The header reports sort clicks and columns dropped into it. F3 offers the same sort
 * through a menu, and the menu key, Shift+F10 or a right click on an item asks the owner for the
 * detail menu.
 */
#include "reports/forms/QueryGrid.h"

#include "reports/TabText.h"
#include "reports/forms/ColumnDragHeader.h"
#include "reports/forms/QueryGridModel.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <algorithm>

namespace dorvex {

namespace {

// The grid's data rows in display order under the shown columns.
class ShownRows : public reports::ExportRows
{
public:
    // Headings are built once from the given columns. cell maps a display position through the
    // arrangement's order to a source row, so row 0 is the first row on screen and not the first
    // source row. The model is held by reference, so this object must not outlive the grid.
    ShownRows(const QueryGridModel& model, QList<int> columns) : model_(model), columns_(std::move(columns))
    {
        const QList<reports::ExportColumn> all = model_.rows().columns();
        for (const int column : columns_)
            headings_.append(all.at(column));
    }

    QList<reports::ExportColumn> columns() const override { return headings_; }
    qsizetype rowCount() const override { return qsizetype(model_.arrangement().order().size()); }
    reports::ExportCell cell(qsizetype row, int column) const override
    {
        return model_.rows().cell(model_.arrangement().order()[std::size_t(row)], columns_.at(column));
    }

private:
    const QueryGridModel& model_;
    QList<int> columns_;
    QList<reports::ExportColumn> headings_;
};

// Where an index stands in display order: the rows of its ancestors and its own.
QList<int> displayPath(QModelIndex index)
{
    QList<int> path;
    // Walks up to the root, prepending each row, so row 3 inside group 1 gives [1, 3]; compared as
    // lists, these paths order indexes as they appear on screen.
    for (; index.isValid(); index = index.parent())
        path.prepend(index.row());
    return path;
}

QString styleOf(QueryGrid::Look look)
{
    switch (look) {
    case QueryGrid::Look::Flat:
        return QStringLiteral("QHeaderView::section{background:#f0f0f0;border:1px solid #c8c8c8;padding:2px;}");
    case QueryGrid::Look::UltraFlat:
        return QStringLiteral("QHeaderView::section{background:white;border:none;border-bottom:1px solid #808080;"
                              "padding:2px;}QTreeView{border:none;}");
    case QueryGrid::Look::Standard:
        break;
    }
    // Standard gives an empty sheet, which removes either flat style.
    return QString();
}

} // namespace

QueryGrid::QueryGrid(const reports::ExportRows& rows, QWidget* parent)
    : QTreeView(parent), model_(new QueryGridModel(rows, this)), header_(new ColumnDragHeader(this)),
      sortMenu_(new QMenu(this))
{
    setHeader(header_);
    setModel(model_);
    setUniformRowHeights(true);
    setRootIsDecorated(false);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The view's own sorting is off; header clicks go through sortBy, so sorting stays in the
    // model's arrangement together with the grouping.
    setSortingEnabled(false);
    connect(header_, &ColumnDragHeader::sortClicked, this, &QueryGrid::sortBy);
    connect(header_, &ColumnDragHeader::columnDroppedIn, this, &QueryGrid::showColumn);
    // addingToSort_ is read when an entry is chosen, so it carries the Shift state of the F3 press
    // that opened the menu.
    connect(sortMenu_, &QMenu::triggered, this,
            [this](QAction* chosen) { sortBy(chosen->data().toInt(), addingToSort_); });
}

QueryGrid::~QueryGrid() = default;

QList<int> QueryGrid::grouping() const
{
    return model_->arrangement().groupColumns();
}

const QList<reports::SortColumn>& QueryGrid::sortColumns() const
{
    return model_->arrangement().sortColumns();
}

void QueryGrid::setGrouping(const QList<int>& columns)
{
    rearrange(columns, sortColumns());
}

void QueryGrid::sortBy(int column, bool addToSort)
{
    rearrange(grouping(), reports::SortAfterHeadingClick(sortColumns(), column, addToSort));
}

void QueryGrid::rearrange(const QList<int>& grouping, const QList<reports::SortColumn>& sortColumns)
{
    // Compared before the model changes, because grouping() reads the model.
    const bool groupingChanges = grouping != this->grouping();
    model_->arrange(grouping, sortColumns);
    afterRearranging();
    if (groupingChanges)
        emit groupingChanged();
}

void QueryGrid::afterRearranging()
{
    const bool grouped = !grouping().isEmpty();
    // Expand arrows appear only when there are groups.
    setRootIsDecorated(grouped);
    // Each group row of the new arrangement spans all columns, so its caption can run across the
    // full width.
    for (const QModelIndex& group : model_->groupIndexes())
        setFirstColumnSpanned(group.row(), group.parent(), true);
    const QList<reports::SortColumn>& sorts = sortColumns();
    // The header shows only the first sort column; -1 clears the indicator.
    if (sorts.isEmpty())
        header_->setSortIndicator(-1, Qt::AscendingOrder);
    else
        header_->setSortIndicator(sorts.first().column, sorts.first().descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void QueryGrid::showColumn(int column, int atVisualIndex)
{
    header_->showSection(column);
    // The target is clamped to the last section; e.g. with 5 sections, a drop past the end moves
    // the column to visual index 4.
    header_->moveSection(header_->visualIndex(column), std::min(atVisualIndex, header_->count() - 1));
}

QList<int> QueryGrid::visibleColumns() const
{
    QList<int> columns;
    // Visual order, skipping hidden sections, so copies and exports follow the columns as the user
    // arranged them.
    for (int visual = 0; visual < header_->count(); ++visual) {
        const int column = header_->logicalIndex(visual);
        if (!header_->isSectionHidden(column))
            columns.append(column);
    }
    return columns;
}

QList<int> QueryGrid::hiddenColumns() const
{
    QList<int> columns;
    // Logical order, unlike visibleColumns.
    for (int column = 0; column < header_->count(); ++column) {
        if (header_->isSectionHidden(column))
            columns.append(column);
    }
    return columns;
}

QString QueryGrid::heading(int column) const
{
    return model_->headerData(column, Qt::Horizontal).toString();
}

void QueryGrid::fitColumns()
{
    const QList<int> columns = visibleColumns();
    for (const int column : columns)
        resizeColumnToContents(column);
    // Only the first visible column is raised to FirstColumnMinimumWidth, and only when its fitted
    // width is below it.
    if (!columns.isEmpty() && columnWidth(columns.first()) < FirstColumnMinimumWidth)
        setColumnWidth(columns.first(), FirstColumnMinimumWidth);
}

void QueryGrid::setFitToWidth(bool on)
{
    // On, every section stretches to share the viewport; off, sections become user-resizable, the
    // last one fills the remaining space, and widths are fitted to contents again.
    header_->setSectionResizeMode(on ? QHeaderView::Stretch : QHeaderView::Interactive);
    header_->setStretchLastSection(!on);
    if (!on)
        fitColumns();
}

void QueryGrid::setLook(Look look)
{
    setStyleSheet(styleOf(look));
    // Alternating row colours are used only in the Standard look.
    setAlternatingRowColors(look == Look::Standard);
}

QString QueryGrid::selectedRowsText() const
{
    const QList<int> columns = visibleColumns();
    QStringList headings;
    for (const int column : columns)
        headings.append(heading(column));
    // selectedRows are not in screen order, so each is paired with its display path and sorted to
    // read top to bottom.
    QModelIndexList selected = selectionModel()->selectedRows();
    QList<QPair<QList<int>, QModelIndex>> ordered;
    for (const QModelIndex& index : selected)
        ordered.append({displayPath(index), index});
    std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<QStringList> lines;
    for (const auto& [path, index] : ordered) {
        // A group row gives a single line, its caption from column 0; a data row gives its values
        // for the visible columns, read through its source row.
        if (model_->kindOf(index) != QueryGridModel::ItemKind::Row) {
            lines.append({model_->data(index.siblingAtColumn(0)).toString()});
            continue;
        }
        QStringList values;
        for (const int column : columns)
            values.append(model_->rows().cell(model_->sourceRow(index), column).text);
        lines.append(values);
    }
    return reports::tabSeparatedText(headings, lines);
}

std::unique_ptr<reports::ExportRows> QueryGrid::shownRows() const
{
    return std::make_unique<ShownRows>(*model_, visibleColumns());
}

void QueryGrid::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeView::mouseReleaseEvent(event);
    // The base handles the release first; only a right release over an item asks for the menu, at
    // the pointer's screen position.
    if (event->button() == Qt::RightButton && indexAt(event->position().toPoint()).isValid())
        emit detailMenuRequested(event->globalPosition().toPoint());
}

void QueryGrid::keyPressEvent(QKeyEvent* event)
{
    const QRect current = visualRect(currentIndex());
    // The menu opens under the current row's left edge, or at the viewport's top left when there
    // is no current row.
    const QPoint at = viewport()->mapToGlobal(current.isValid() ? current.bottomLeft() : QPoint(0, 0));
    // The keypad flag is dropped, so keys from the numeric keypad match as well.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Menu || (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
        emit detailMenuRequested(at);
        return;
    }
    // Plain F3 or Shift+F3 only; Shift is passed on to sortBy as addToSort.
    if (event->key() == Qt::Key_F3 && (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier) {
        addingToSort_ = modifiers == Qt::ShiftModifier;
        sortMenu_->clear();
        // The menu is rebuilt on each press from the visible columns, each entry carrying its
        // logical column in its data.
        for (const int column : visibleColumns())
            sortMenu_->addAction(QStringLiteral("按“%1”排序").arg(heading(column)))->setData(column);
        sortMenu_->popup(at);
        return;
    }
    QTreeView::keyPressEvent(event);
}

} // namespace dorvex
