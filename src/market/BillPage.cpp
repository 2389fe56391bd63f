/*
 * Builds the page a bill prints on a pre-printed form and paints it. fromCatalogue turns the
 * positions of the bill's items into text boxes named Memo1, Memo2 and so on. fill() wraps a text
 * into one box by GB2312 byte width. paint() draws the white band and then each box's lines.
 * printJob() hands a copy of the page to a one-page source, which shifts it by the printer's
 * offset before painting. Box numbers start at 1 and are checked against the box count before any
 * access.
 */
#include "market/BillPage.h"

#include "app/DataModules.h"
#include "dictionary/Catalogue.h"
#include "market/BillBoxText.h"
#include "market/BillPrintOffset.h"
#include "platform/error/AppError.h"
#include "platform/text/ByteWidth.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

namespace dorvex::market {

namespace {

// Column names in BILL_FLD that hold each box's left and top edge.
const QString HorizontalPosition = QStringLiteral("水平位置");
const QString VerticalPosition = QStringLiteral("垂直位置");

QFont billFont()
{
    QFont font(QStringLiteral("宋体"));
    // The pixel size equals LineHeight, the spacing paint() uses between lines, so ByteWidth is
    // half the font's height.
    font.setPixelSize(BillPage::LineHeight);
    return font;
}

// Each run of characters between blanks goes to the column its bytes give it, so that the
// columns of a line stay under the form's printed boxes whatever the font's widths.
void paintLine(QPainter& painter, const QString& line, QPointF origin)
{
    // Counts bytes: 1 for an ASCII character, 2 for any other.
    int column = 0;
    qsizetype runStart = -1;
    int runColumn = 0;
    // Draws the pending run at the column where it started; a runStart of -1 means no run is
    // pending.
    const auto flush = [&](qsizetype end) {
        if (runStart >= 0)
            painter.drawText(QPointF(origin.x() + runColumn * BillPage::ByteWidth, origin.y()),
                             line.mid(runStart, end - runStart));
        runStart = -1;
    };
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar character = line.at(i);
        // The low half of a surrogate pair is skipped, so the pair adds 2 bytes once, through its
        // high half.
        if (character.isLowSurrogate())
            continue;
        // A blank ends the run and moves the column by 1. For example, "AB 中C" draws "AB" at
        // column 0 and "中C" at column 3, which is 24 pixels right of the origin.
        if (character == u' ') {
            flush(i);
        } else if (runStart < 0) {
            runStart = i;
            runColumn = column;
        }
        column += character.unicode() < 0x80 ? 1 : 2;
    }
    // The last run has no blank after it to end it.
    flush(line.size());
}

class BillPageSource : public print::PageSource
{
public:
    explicit BillPageSource(BillPage page) : page_(std::move(page)) {}
    bool hasPage(int page) override { return page == 0; }
    int pageCount() override { return 1; }
    bool counted() const override { return true; }
    void paintPage(QPainter& painter, int) override
    {
        painter.save();
        // The offset is applied inside save/restore, so the whole page moves and later painting
        // with the same painter is not shifted.
        painter.translate(billPrintOffsetFor(painter.device()));
        page_.paint(painter);
        painter.restore();
    }

private:
    // Held by value, so filling the page after printJob() does not change the job.
    BillPage page_;
};

} // namespace

int BillBox::width() const
{
    // Measured in bytes and then scaled: a widest line of 12 bytes gives 96 pixels.
    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, text::byteWidth(line));
    return widest * BillPage::ByteWidth;
}

int BillBox::height() const
{
    return int(lines.size()) * BillPage::LineHeight;
}

// Boxes follow the order of the positions and start with no lines.
BillPage::BillPage(QString billId, const QList<QPoint>& positions) : billId_(std::move(billId))
{
    for (qsizetype i = 0; i < positions.size(); ++i)
        boxes_.append({QStringLiteral("Memo%1").arg(i + 1), positions[i], {}});
}

BillPage BillPage::fromCatalogue(const QString& billId)
{
    // This must run before BILL_FLD is read below; an unknown identifier stops here with the
    // catalogue's error.
    FindBill(billId);
    // The item cursor shows the current bill's items, in the order of their numbers.
    const db::TableCursor& items = DataModules().BILL_FLD;
    // The column indexes are looked up once, then read for each row with valueAt.
    const int left = items.fieldByName(HorizontalPosition)->index();
    const int top = items.fieldByName(VerticalPosition)->index();
    QList<QPoint> positions;
    for (int row = 0; row < items.recordCount(); ++row)
        positions.append(QPoint(items.valueAt(row, left).toInt(), items.valueAt(row, top).toInt()));
    return BillPage(billId, positions);
}

QPageLayout BillPage::pageLayout()
{
    // A custom 250 x 354 mm size named B4, with a 0.5 mm margin on every side.
    return QPageLayout(QPageSize(QSizeF(250, 354), QPageSize::Millimeter, QStringLiteral("B4")),
                       QPageLayout::Portrait, QMarginsF(0.5, 0.5, 0.5, 0.5), QPageLayout::Millimeter);
}

void BillPage::checkNumber(int number) const
{
    // Numbers start at 1. With 5 boxes, both 0 and 6 throw, and the message names the bill, its
    // box count and the number asked for.
    if (number < 1 || number > boxCount())
        throw AppError(QStringLiteral("票据“%1”只有%2个数据项，没有第%3项，不能打印。请在票据调整中补上它的数据项。")
                           .arg(billId_)
                           .arg(boxCount())
                           .arg(number));
}

const BillBox& BillPage::box(int number) const
{
    checkNumber(number);
    return boxes_[number - 1];
}

void BillPage::fill(int number, const QString& text, int width)
{
    checkNumber(number);
    // Replaces any earlier lines; an empty text leaves the box with no lines.
    boxes_[number - 1].lines = billBoxLines(text, width);
}

void BillPage::paint(QPainter& painter) const
{
    // Only the top band is filled white, not the whole page.
    painter.fillRect(QRectF(0, 0, BandWidth, BandHeight), Qt::white);
    painter.setFont(billFont());
    painter.setPen(Qt::black);
    // paintLine takes a baseline, so adding the ascent turns a box's top into its first baseline;
    // line n sits at top + n*16 + ascent.
    const qreal ascent = QFontMetricsF(painter.font()).ascent();
    for (const BillBox& box : boxes_) {
        for (qsizetype line = 0; line < box.lines.size(); ++line)
            paintLine(painter, box.lines[line],
                      QPointF(box.position.x(), box.position.y() + line * LineHeight + ascent));
    }
}

print::PrintJob BillPage::printJob(const QString& title) const
{
    return print::PrintJob(title, std::make_shared<BillPageSource>(*this), pageLayout());
}

} // namespace dorvex::market
