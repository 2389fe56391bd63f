#pragma once

#include "reports/ExportRows.h"
#include "reports/GridArrangement.h"

#include <QTreeView>

class QMenu;
#include <memory>

namespace dorvex {

class ColumnDragHeader;
class QueryGridModel;

// The query grid: rows of a source grouped, counted and sorted as its arrangement says, columns
// that can be moved, hidden and shown, several rows selectable, no editing.
class QueryGrid : public QTreeView
{
    Q_OBJECT
public:
    enum class Look { Standard, Flat, UltraFlat };
    // The narrowest the first column is after fitting.
    static constexpr int FirstColumnMinimumWidth = 85;

    explicit QueryGrid(const reports::ExportRows& rows, QWidget* parent = nullptr);
    ~QueryGrid() override;

    QueryGridModel& gridModel() const { return *model_; }
    ColumnDragHeader& columnHeader() const { return *header_; }

    QList<int> grouping() const;
    void setGrouping(const QList<int>& columns);
    // A click on a heading: sort by the column alone, or add it (Shift); a second click on a
    // column of the sort turns its direction.
    void sortBy(int column, bool addToSort);
    const QList<reports::SortColumn>& sortColumns() const;

    void showColumn(int column, int atVisualIndex);
    // The columns shown, in the order shown; and the hidden ones.
    QList<int> visibleColumns() const;
    QList<int> hiddenColumns() const;
    QString heading(int column) const;

    // Each shown column as wide as its content (as far as the rows on the screen tell), the first
    // at least FirstColumnMinimumWidth.
    void fitColumns();
    // Columns shared out over the grid's width, or sized by hand.
    void setFitToWidth(bool on);
    void setLook(Look look);

    // The selected rows in the clipboard's text form: the shown headings, an empty line, a line
    // per selected row in display order (a group row gives its text, a footer its count).
    QString selectedRowsText() const;
    // All data rows in display order under the shown columns, for the exports.
    std::unique_ptr<reports::ExportRows> shownRows() const;

signals:
    void groupingChanged();
    // The right button came up over rows: the place for the detail menu.
    void detailMenuRequested(const QPoint& globalPosition);

public:
    // The keys in place of the mouse: the Menu key and Shift+F10 ask for the detail menu at the
    // current row; F3 offers the shown columns to sort by (Shift+F3 adds one to the sort), as a
    // click or Shift+click on a heading does.
    QMenu* sortMenu() const { return sortMenu_; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rearrange(const QList<int>& grouping, const QList<reports::SortColumn>& sortColumns);
    void afterRearranging();

    QueryGridModel* model_;
    ColumnDragHeader* header_;
    QMenu* sortMenu_;
    bool addingToSort_ = false;
};

} // namespace dorvex
