/*
 * Turns a GridText into a PrintJob. It fills a GridPageSetup with the title, the page text and a
 * page-number footer. It splits the A4 printable width evenly across the columns. It then hands
 * pagedGridJob() a PagedGrid that owns a copy of the rows. GridTextRows serves the copied texts
 * through GridRows, and OwnedGrid keeps that adapter alive as long as the PagedGrid that reads it.
 */
#include "platform/print/GridPrintJob.h"

#include "platform/print/PagedGrid.h"

#include "platform/text/ShortDate.h"

#include <QDate>
#include <QFont>
#include <QRectF>
#include <algorithm>
#include <memory>

namespace dorvex::print {

namespace {

class GridTextRows : public GridRows
{
public:
    explicit GridTextRows(GridText grid) : grid_(std::move(grid)) {}
    qsizetype rowCount() const override { return grid_.rows.size(); }
    // QStringList::value gives an empty string past a row's end, so short rows print blank cells.
    QString text(qsizetype row, int column) const override { return grid_.rows[row].value(column); }
    const GridText& grid() const { return grid_; }

private:
    GridText grid_;
};

// The paged grid keeps a reference to its rows: both live as long as the job.
class OwnedGrid : public PagedGrid
{
public:
    // Moving the unique_ptr leaves the rows at the same address, so the reference the base took
    // from *rows stays valid.
    OwnedGrid(std::unique_ptr<GridTextRows> rows, QList<GridColumn> columns, GridPageSetup setup)
        : PagedGrid(std::move(columns), *rows, std::move(setup)), rows_(std::move(rows))
    {
    }

private:
    std::unique_ptr<GridTextRows> rows_;
};

} // namespace

QString expandPageMacros(const QString& text)
{
    return QString(text).replace(QStringLiteral("%[Today]"), text::shortDate(QDate::currentDate()));
}

PrintJob gridPrintJob(const QString& title, const GridText& grid, const QString& pageText)
{
    GridPageSetup setup;
    setup.title.centre = title;
    setup.header.right = expandPageMacros(pageText);
    setup.footer.centre = QStringLiteral("第 &[Page] 页  共 &[Pages] 页");
    // With 0 the least height is one body line; rows grow only for wrapped text.
    setup.rowHeight = 0;
    // Wide lists turn the page sideways, so that the titles keep their room.
    const auto orientation = grid.titles.size() > 6 ? QPageLayout::Landscape : QPageLayout::Portrait;
    setup.pageLayout =
        QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(2, 2, 2, 2), QPageLayout::Millimeter);
    // The columns share the paper's width.
    const qreal paperWidth = setup.pageLayout.paintRect(QPageLayout::Inch).width() * 96;
    // At least 1, so a grid with no titles does not divide by zero.
    const int count = int(std::max<qsizetype>(1, grid.titles.size()));
    QList<GridColumn> columns;
    for (const QString& heading : grid.titles)
        columns.append({heading, int(paperWidth / count) - 2, Qt::AlignLeft});
    auto rows = std::make_unique<GridTextRows>(grid);
    return pagedGridJob(title, std::make_shared<OwnedGrid>(std::move(rows), columns, setup));
}

} // namespace dorvex::print
