/*
 * Keeps each printer's bill offset as a "right,down" string of millimetres under one section of
 * ShellDesktop.ini, keyed by printer name. It also turns that offset into 1/96-inch pixels for
 * painting. Only native printer output is offset; a PDF file or any other device gets none.
 */
#include "market/BillPrintOffset.h"

#include "app/ConfigFiles.h"
#include "platform/ini/IniFile.h"

#include <QPrinter>
#include <cmath>

namespace dorvex::market {

namespace {

const QString OffsetSection = QStringLiteral("票据打印偏移");

ini::IniFile shellDesktop()
{
    return ini::IniFile(config::shellDesktopPath());
}

double millimetres(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // Text that does not parse, and NaN or infinite values, count as 0, so the painter is never
    // moved by a non-finite amount.
    return ok && std::isfinite(value) ? value : 0;
}

} // namespace

BillOffset billPrintOffset(const QString& printerName)
{
    if (printerName.isEmpty())
        return {};
    // "right,down", e.g. "1.5,-2".
    const QStringList parts = shellDesktop().readString(OffsetSection, printerName).split(QLatin1Char(','));
    // An entry that does not split into exactly two parts, including an empty one, gives no
    // offset.
    if (parts.size() != 2)
        return {};
    return {millimetres(parts[0]), millimetres(parts[1])};
}

void setBillPrintOffset(const QString& printerName, const BillOffset& offset)
{
    shellDesktop().writeString(OffsetSection, printerName,
                               QString::number(offset.right) + QLatin1Char(',') + QString::number(offset.down));
}

QPointF billPrintOffsetFor(const QPaintDevice* device)
{
    const auto* printer = dynamic_cast<const QPrinter*>(device);
    if (!printer || printer->outputFormat() != QPrinter::NativeFormat)
        return {};
    const BillOffset offset = billPrintOffset(printer->printerName());
    // About 3.78 pixels per millimetre: 1.5 mm right becomes about 5.67 pixels.
    constexpr double PixelsPerMillimetre = 96 / 25.4;
    return {offset.right * PixelsPerMillimetre, offset.down * PixelsPerMillimetre};
}

} // namespace dorvex::market
