/*
 * Lays out and paints a grid on pages for a PrintJob. Layout is lazy: hasPage() and pageCount()
 * call layOutNextPage() until the page asked for exists or every row is placed. Each call records
 * only the page's first row in pageStarts_ and each placed row's height in rowHeights_.
 * paintPage() reads those records back, so a page must be laid out before it is painted. Sizes are
 * in 1/96-inch grid pixels, and the painter is scaled by scale_ so that a grid wider than the
 * paper shrinks to fit. One-line cells go through PlainGlyphs where they can, to skip shaping.
 */
#include "platform/print/PagedGrid.h"

#include "platform/print/HeadingCells.h"
#include "platform/text/ShortDate.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <algorithm>
#include <limits>

namespace dorvex::print {

namespace {

// Applied on all four sides of a cell, heading box and after-grid text.
constexpr qreal Padding = 2; // between a cell's border and its text
// Wrapping anywhere lets a long word or number break inside its column; measuring and drawing use
// the same flags, so measured heights match the drawn text.
constexpr int TextFlags = Qt::TextWordWrap | Qt::TextWrapAnywhere;

QFont fontOf(const QString& family, int pixels)
{
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

QFont sideFont()
{
    return fontOf(QStringLiteral("宋体"), 12); // 9 pt
}

QStringList headingsOf(const QList<GridColumn>& columns)
{
    QStringList headings;
    for (const GridColumn& column : columns)
        headings.append(column.heading);
    return headings;
}

void paintLine(QPainter& painter, const PageTexts& texts, const QRectF& box, int page, int pages,
               const QDateTime& now)
{
    // Each of the three parts is expanded separately, so a field works in any position.
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, expandPageFields(texts.left, page, pages, now));
    painter.drawText(box, Qt::AlignHCenter | Qt::AlignVCenter, expandPageFields(texts.centre, page, pages, now));
    painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, expandPageFields(texts.right, page, pages, now));
}

bool isBlank(const PageTexts& texts)
{
    return texts.left.isEmpty() && texts.centre.isEmpty() && texts.right.isEmpty();
}

} // namespace

QString expandPageFields(const QString& text, int page, int pages, const QDateTime& now)
{
    // Plain texts return at once, skipping the locale and the six replacements.
    if (!text.contains(QLatin1String("&[")))
        return text;
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QString result = text;
    // page counts from 0, so the first page shows 1.
    result.replace(QLatin1String("&[Page]"), QString::number(page + 1));
    // paintPage passes -1 until layout has counted every page.
    result.replace(QLatin1String("&[Pages]"), pages < 0 ? QStringLiteral("?") : QString::number(pages));
    result.replace(QLatin1String("&[ShortDate]"), text::shortDate(now.date()));
    result.replace(QLatin1String("&[Date]"), now.date().toString(QStringLiteral("yyyy年M月d日")));
    // dayOfWeek is 1 for Monday, the numbering QLocale::dayName takes.
    result.replace(QLatin1String("&[LongDate]"),
                   now.date().toString(QStringLiteral("yyyy年M月d日 ")) + chinese.dayName(now.date().dayOfWeek()));
    result.replace(QLatin1String("&[Time]"), now.time().toString(QStringLiteral("HH:mm:ss")));
    return result;
}

QFont PagedGrid::bodyFont()
{
    return fontOf(QStringLiteral("宋体"), 12);
}

QFont PagedGrid::titleFont()
{
    return fontOf(QStringLiteral("黑体"), 24); // 18 pt
}

PagedGrid::PagedGrid(QList<GridColumn> columns, const GridRows& rows, GridPageSetup setup)
    : columns_(std::move(columns)), rows_(rows), setup_(std::move(setup)), now_(QDateTime::currentDateTime()),
      bodyGlyphs_(bodyFont())
{
    const QRectF printable = setup_.pageLayout.paintRect(QPageLayout::Inch);
    const QSizeF paper(printable.width() * 96, printable.height() * 96);
    // Below 1 only for a grid wider than the paper: a 1000-px grid on 800 px gives 0.8, and page_
    // becomes 1000 px wide, so layout stays in unscaled pixels.
    scale_ = gridWidth() > paper.width() ? paper.width() / gridWidth() : 1.0;
    page_ = paper / scale_;
    const QFontMetricsF body(bodyFont());
    // The header and footer each take one line of the side font plus padding.
    lineHeight_ = QFontMetricsF(sideFont()).lineSpacing() + 2 * Padding;
    titleHeight_ = isBlank(setup_.title) ? 0 : QFontMetricsF(titleFont()).lineSpacing() + 3 * Padding;
    // Each heading level takes one body line; a heading such as "A|B" among plain ones makes two
    // levels.
    headingHeight_ = headingLevels(headingsOf(columns_)) * (body.lineSpacing() + 2 * Padding);
    afterGridHeight_ =
        setup_.afterGrid.isEmpty()
            ? 0
            : body.boundingRect(QRectF(0, 0, page_.width(), 1e6), TextFlags, setup_.afterGrid).height() + 2 * Padding;
}

qreal PagedGrid::gridWidth() const
{
    // Starts at 1 and adds 1 per column for the rules: three 64-px columns give 1 + 3 × 65 = 196.
    qreal width = 1;
    for (const GridColumn& column : columns_)
        width += column.width + 1;
    return width;
}

qreal PagedGrid::bodyHeight(bool withAfterGrid) const
{
    // The title, the header and footer lines and the headings take space on every page; the rest
    // is for rows.
    const qreal fixed = titleHeight_ + 2 * lineHeight_ + headingHeight_;
    return page_.height() - fixed - (withAfterGrid ? afterGridHeight_ : 0);
}

// The width of the text on one line (infinite when it holds a line break); plain when `run` holds
// its glyphs, to be drawn without shaping.
qreal PagedGrid::oneLineWidth(const QString& text, QGlyphRun& run, bool& plain)
{
    qreal width = 0;
    // PlainGlyphs fills run and width only when every character can be drawn without shaping.
    plain = bodyGlyphs_.layOut(text, run, width);
    if (plain)
        return width;
    // Infinity can never fit, which forces the wrapped path in both rowHeight and paintPage.
    return text.contains(QLatin1Char('\n')) ? std::numeric_limits<qreal>::infinity()
                                            : bodyGlyphs_.metrics().horizontalAdvance(text);
}

qreal PagedGrid::rowHeight(qsizetype row)
{
    const QFontMetricsF& metrics = bodyGlyphs_.metrics();
    const qreal single = metrics.lineSpacing() + 2 * Padding;
    // With rowHeight 0, one line plus padding is still the least height.
    qreal height = std::max<qreal>(setup_.rowHeight, single);
    QGlyphRun run;
    for (int column = 0; column < columns_.size(); ++column) {
        const QString text = rows_.text(row, column);
        if (text.isEmpty())
            continue;
        const qreal room = columns_[column].width - 2 * Padding;
        bool plain = false;
        // Cells that fit on one line leave the height alone; only wider ones are measured wrapped.
        if (oneLineWidth(text, run, plain) <= room)
            continue;
        // At least 1, so a column narrower than its padding still gets a positive box width.
        const qreal wrapped = metrics.boundingRect(QRectF(0, 0, std::max<qreal>(room, 1), 1e6), TextFlags, text).height();
        height = std::max(height, wrapped + 2 * Padding);
    }
    return height;
}

bool PagedGrid::layOutNextPage()
{
    const qsizetype count = rows_.rowCount();
    // rowHeights_ gains one entry per placed row, so its size is the next unplaced row.
    const qsizetype first = pageStarts_.empty() ? 0 : qsizetype(rowHeights_.size());
    if (!pageStarts_.empty() && first >= count) {
        // Every row is placed: one more page only when the after-grid text did not fit below them.
        counted_ = true;
        return false;
    }
    pageStarts_.push_back(first);
    const qreal room = bodyHeight(false);
    qreal used = 0;
    qsizetype row = first;
    while (row < count) {
        const qreal height = rowHeight(row);
        // A page always takes its first row, even one taller than the room, so each call advances
        // and the loops calling it end.
        if (row > first && used + height > room)
            break;
        rowHeights_.push_back(float(height));
        used += height;
        ++row;
    }
    // The rows were fitted without the after-grid text; if it does not fit below them, a page
    // starting at count, which holds no rows, is added for it.
    if (row >= count && used + afterGridHeight_ > room && row > first) {
        // The after-grid text goes on a page of its own after this one.
        pageStarts_.push_back(count);
        counted_ = true;
    } else if (row >= count) {
        counted_ = true;
    }
    return true;
}

bool PagedGrid::hasPage(int page)
{
    // Lays out only as far as asked: page 5 of a long grid stops after six pages.
    while (int(pageStarts_.size()) <= page && !counted_)
        layOutNextPage();
    return page >= 0 && page < int(pageStarts_.size());
}

int PagedGrid::pageCount()
{
    while (!counted_)
        layOutNextPage();
    return std::max(1, int(pageStarts_.size()));
}

void PagedGrid::paintPage(QPainter& painter, int page)
{
    if (!hasPage(page) && page != 0)
        return;
    const int pages = counted_ ? std::max(1, int(pageStarts_.size())) : -1;
    painter.save();
    // Everything below is drawn in grid pixels and shrunk by the scale.
    painter.scale(scale_, scale_);
    // A pen of width 0 is cosmetic, so rules stay one device pixel thin at any scale.
    painter.setPen(QPen(Qt::black, 0));
    qreal top = 0;
    if (titleHeight_ > 0) {
        painter.setFont(titleFont());
        paintLine(painter, setup_.title, QRectF(0, 0, page_.width(), titleHeight_), page, pages, now_);
        top += titleHeight_;
    }
    painter.setFont(sideFont());
    paintLine(painter, setup_.header, QRectF(0, top, page_.width(), lineHeight_), page, pages, now_);
    top += lineHeight_;

    // Headings
    painter.setFont(bodyFont());
    // Each column's left edge, then the grid's right edge; widths 64 and 80 give 0, 65, 146.
    std::vector<qreal> lefts{0};
    for (const GridColumn& column : columns_)
        lefts.push_back(lefts.back() + column.width + 1);
    const QStringList headings = headingsOf(columns_);
    const qreal levelHeight = headingHeight_ / headingLevels(headings);
    for (const HeadingCell& cell : headingCells(headings)) {
        // A cell spanning columns first to last runs from lefts[first] to lefts[last + 1] and is
        // levelCount level heights tall.
        const QRectF box(lefts[cell.firstColumn], top + cell.level * levelHeight,
                         lefts[cell.lastColumn + 1] - lefts[cell.firstColumn], cell.levelCount * levelHeight);
        painter.drawRect(box);
        painter.drawText(box.adjusted(Padding, Padding, -Padding, -Padding), Qt::AlignCenter | TextFlags, cell.text);
    }
    top += headingHeight_;

    // Rows: a text that fits on one line is drawn at its place (from its glyphs when it needs no
    // shaping), the rest laid out in its box;
    // the rules are drawn once for the page, not around every cell.
    const QFontMetricsF& metrics = bodyGlyphs_.metrics();
    QGlyphRun run;
    // end is the next page's start, or for the last page laid out, the number of rows placed.
    const qsizetype first = pageStarts_.empty() ? 0 : pageStarts_[std::size_t(page)];
    const qsizetype end =
        std::size_t(page + 1) < pageStarts_.size() ? pageStarts_[std::size_t(page) + 1] : qsizetype(rowHeights_.size());
    const qreal rowsTop = top;
    QList<QLineF> rules;
    for (qsizetype row = first; row < end; ++row) {
        const qreal height = rowHeights_[std::size_t(row)];
        for (int column = 0; column < columns_.size(); ++column) {
            const QString text = rows_.text(row, column);
            if (text.isEmpty())
                continue;
            const QRectF inner = QRectF(lefts[std::size_t(column)], top, columns_[column].width + 1, height)
                                     .adjusted(Padding, Padding, -Padding, -Padding);
            const Qt::Alignment alignment = columns_[column].alignment;
            bool plain = false;
            const qreal advance = oneLineWidth(text, run, plain);
            // Too wide for one line: QPainter wraps it within the box, centred vertically.
            if (advance > inner.width()) {
                painter.drawText(inner, int(alignment | Qt::AlignVCenter) | TextFlags, text);
                continue;
            }
            qreal x = inner.left();
            if (alignment & Qt::AlignRight)
                x = inner.right() - advance;
            else if (alignment & Qt::AlignHCenter)
                x = inner.left() + (inner.width() - advance) / 2;
            // Centres one line of metrics.height() in the box; the baseline is ascent below that
            // line's top.
            const qreal baseline = inner.top() + (inner.height() - metrics.height()) / 2 + metrics.ascent();
            if (plain)
                painter.drawGlyphRun(QPointF(x, baseline), run);
            else
                painter.drawText(QPointF(x, baseline), text);
        }
        top += height;
        // One rule under each row; the vertical rules are added after the loop, spanning this
        // page's rows, and all are drawn in one call.
        rules.append(QLineF(0, top, lefts.back(), top));
    }
    for (const qreal left : lefts)
        rules.append(QLineF(left, rowsTop, left, top));
    painter.drawLines(rules);
    // A page is known to be the last only once every page is counted; the after-grid text is then
    // drawn Padding below the last row.
    const bool lastPage = counted_ && std::size_t(page + 1) == pageStarts_.size();
    if (lastPage && !setup_.afterGrid.isEmpty()) {
        painter.drawText(QRectF(0, top + Padding, page_.width(), afterGridHeight_), Qt::AlignLeft | TextFlags,
                         expandPageFields(setup_.afterGrid, page, pages, now_));
    }
    painter.setFont(sideFont());
    // The footer sits at the bottom of the page however many rows it holds.
    paintLine(painter, setup_.footer, QRectF(0, page_.height() - lineHeight_, page_.width(), lineHeight_), page,
              pages, now_);
    painter.restore();
}

PrintJob pagedGridJob(const QString& title, const std::shared_ptr<PagedGrid>& grid)
{
    // The job takes its page layout from the grid's setup, so orientation and margins follow it.
    return PrintJob(title, grid, grid->pageLayout());
}

} // namespace dorvex::print
