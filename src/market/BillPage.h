#pragma once

#include "platform/print/PrintJob.h"

#include <QList>
#include <QPageLayout>
#include <QPoint>
#include <QString>
#include <QStringList>

class QPainter;

namespace dorvex::market {

// A text box of a bill page, placed by its bill item.
struct BillBox
{
    QString name; // "Memo" and its number
    QPoint position; // left and top edge on the band, in pixels of 1/96 inch
    QStringList lines;

    // As wide as its longest line (a byte of GB2312 text is half the font's height), as high as
    // its lines.
    int width() const;
    int height() const;
};

// The page a receipt or invoice prints on a pre-printed form: B4 portrait with 0.5 mm margins, a
// white band of 941 x 596 pixels at its top, and one text box per item of the bill definition,
// in the items' order (box n is the n-th item, whatever its number). Texts print in 宋体 16
// pixels high, 16 pixels a line.
class BillPage
{
public:
    static constexpr int BandWidth = 941;
    static constexpr int BandHeight = 596;
    static constexpr int LineHeight = 16;
    static constexpr int ByteWidth = LineHeight / 2;

    BillPage(QString billId, const QList<QPoint>& positions);

    // The boxes of the bill's items in the catalogue (BILL_SET, BILL_FLD). An identifier the
    // catalogue lacks throws the catalogue's AppError.
    static BillPage fromCatalogue(const QString& billId);

    static QPageLayout pageLayout();

    const QString& billId() const { return billId_; }
    int boxCount() const { return int(boxes_.size()); }
    // Box 1 to boxCount(); another number throws AppError saying the bill has too few items.
    const BillBox& box(int number) const;
    // Sets the box's lines from the text at the width in bytes (see billBoxLines).
    void fill(int number, const QString& text, int width);

    // Paints the band and the boxes, in pixels of 1/96 inch from the printable area's corner.
    void paint(QPainter& painter) const;
    // The page as a print job: previewed, printed or written to PDF. Printed on a printer, the
    // page moves by that printer's offset (BillPrintOffset).
    print::PrintJob printJob(const QString& title) const;

private:
    void checkNumber(int number) const;

    QString billId_;
    QList<BillBox> boxes_;
};

} // namespace dorvex::market
