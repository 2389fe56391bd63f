#pragma once

#include <QPointF>
#include <QString>

class QPaintDevice;

namespace dorvex::market {

// How far a printer's bills are moved, in millimetres right and down, so that a clerk can align
// the whole form on a printer that feeds off-centre without touching the bill items. Kept per
// printer in ShellDesktop.ini; a printer without an entry prints where the items say.
struct BillOffset
{
    double right = 0;
    double down = 0;

    bool operator==(const BillOffset&) const = default;
};

BillOffset billPrintOffset(const QString& printerName);
// Throws AppError when ShellDesktop.ini cannot be written.
void setBillPrintOffset(const QString& printerName, const BillOffset& offset);

// The offset for what is being painted, in pixels of 1/96 inch: the printer's own when the
// device is a printer, nothing for a PDF file or a preview picture.
QPointF billPrintOffsetFor(const QPaintDevice* device);

} // namespace dorvex::market
