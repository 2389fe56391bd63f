#pragma once

#include "platform/print/PlainGlyphs.h"
#include "platform/print/PrintJob.h"

#include <QDateTime>
#include <QFont>
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

namespace dorvex::print {

// A column of a printed grid: its heading (levels split at "|", see HeadingCells), its width
// in pixels of 1/96 inch and how its texts align.
struct GridColumn
{
    QString heading;
    int width = 64;
    Qt::Alignment alignment = Qt::AlignLeft;
};

// The rows a paged grid prints, read as they are laid out and printed, never held whole.
class GridRows
{
public:
    virtual ~GridRows() = default;
    virtual qsizetype rowCount() const = 0;
    virtual QString text(qsizetype row, int column) const = 0;
};

// Left, centre and right texts of a page's title, header or footer line.
struct PageTexts
{
    QString left, centre, right;
};

struct GridPageSetup
{
    PageTexts title; // 黑体 18 pt
    PageTexts header, footer; // 宋体 9 pt
    QString afterGrid; // once, below the last row
    int rowHeight = 24; // the least height of a row in pixels; rows grow to show all their text
    QPageLayout pageLayout{QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(1, 1, 1, 1),
                           QPageLayout::Millimeter};
};

// Replaces the page fields "&[Page]", "&[Pages]", "&[ShortDate]", "&[Date]", "&[LongDate]" and
// "&[Time]"; pages < 0 (not counted yet) shows as "?".
QString expandPageFields(const QString& text, int page, int pages, const QDateTime& now);

// A grid printed on pages: title, header and headings on every page, rows that grow in height
// to show all their text, the after-grid text below the last row, the footer at the bottom.
// A grid wider than the paper is printed smaller, so that every column shows. Pages are laid
// out as far as they are asked for; only where each page begins and each row's height is kept.
class PagedGrid : public PageSource
{
public:
    PagedGrid(QList<GridColumn> columns, const GridRows& rows, GridPageSetup setup);

    bool hasPage(int page) override;
    int pageCount() override;
    bool counted() const override { return counted_; }
    void paintPage(QPainter& painter, int page) override;

    // The width of the grid in pixels, borders included, and the share it is printed at (1 when
    // it fits the paper).
    qreal gridWidth() const;
    qreal scale() const { return scale_; }
    const QPageLayout& pageLayout() const { return setup_.pageLayout; }

    static QFont bodyFont();
    static QFont titleFont();

private:
    qreal oneLineWidth(const QString& text, QGlyphRun& run, bool& plain);
    qreal rowHeight(qsizetype row);
    // Lays out the next page; false when every row is placed.
    bool layOutNextPage();
    qreal bodyHeight(bool withAfterGrid) const;

    QList<GridColumn> columns_;
    const GridRows& rows_;
    GridPageSetup setup_;
    QDateTime now_;
    qreal scale_ = 1;
    QSizeF page_; // the printable area in grid pixels (after the scale)
    qreal headingHeight_ = 0;
    qreal lineHeight_ = 0;
    qreal titleHeight_ = 0;
    qreal afterGridHeight_ = 0;
    std::vector<qsizetype> pageStarts_; // the first row of each page laid out
    std::vector<float> rowHeights_;     // of the rows laid out
    bool counted_ = false;
    PlainGlyphs bodyGlyphs_;
};

// A print job over a paged grid; the grid and its rows must outlive the job.
PrintJob pagedGridJob(const QString& title, const std::shared_ptr<PagedGrid>& grid);

} // namespace dorvex::print
