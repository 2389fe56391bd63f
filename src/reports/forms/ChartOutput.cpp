#include "reports/forms/ChartOutput.h"

#include "platform/error/AppError.h"
#include "platform/error/FileErrorText.h"

#include <QBuffer>
#include <QChart>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <algorithm>

namespace dorvex {

namespace {

// The width, in screen pixels, at which a chart is laid out for a page or a picture.
constexpr double LayoutWidth = 1100;

} // namespace

void paintChart(QChart& chart, QPainter& painter, const QRectF& target)
{
    QGraphicsScene* scene = chart.scene();
    if (scene == nullptr)
        throw AppError(QStringLiteral("图形还没有画好，无法输出"));
    // Laid out afresh in the target's shape at a screen-like size, so that a page gets the
    // whole chart with its texts at a readable size whatever the window's shape; then back.
    const QSizeF shown = chart.size();
    const double width = std::max(target.width(), 1.0);
    const QSizeF layout(LayoutWidth, LayoutWidth * target.height() / width);
    chart.resize(layout);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    scene->render(&painter, target, chart.sceneBoundingRect(), Qt::KeepAspectRatio);
    painter.restore();
    chart.resize(shown);
}

print::PrintJob chartPrintJob(QChart& chart, const QString& title, QPageLayout::Orientation orientation)
{
    print::PrintJob job(title, [&chart](QPainter& painter, QPagedPaintDevice& device) {
        paintChart(chart, painter, QRectF(0, 0, device.width(), device.height()));
    });
    QPageLayout layout = job.pageLayout();
    layout.setOrientation(orientation);
    job.setPageLayout(layout);
    return job;
}

QPageLayout::Orientation printerOrientation()
{
    const QPrinterInfo current = QPrinterInfo::defaultPrinter();
    if (current.isNull())
        return QPageLayout::Landscape;
    const QPrinter printer(current);
    return printer.pageLayout().orientation();
}

void saveChart(QChart& chart, const QString& title, const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("pdf")) {
        chartPrintJob(chart, title, QPageLayout::Landscape).writePdf(fileName);
        return;
    }
    if (suffix != QLatin1String("png"))
        throw AppError(QStringLiteral("图形只能输出为PNG图片（.png）或PDF文件（.pdf），不能输出为“%1”")
                           .arg(QDir::toNativeSeparators(fileName)));
    const QSize size(int(LayoutWidth), int(LayoutWidth * 0.7));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        paintChart(chart, painter, QRectF(QPointF(0, 0), size));
    }
    // Encoded in memory first: the encoder's own write failure leaves the file no reason to tell.
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    QSaveFile file(fileName);
    // Unbuffered, so that a write a full disk cuts short fails the save (see ExportFile); its
    // reason is read before the save file is given up, which forgets it.
    const bool written =
        file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(png) == png.size();
    const QString reason = fileErrorText(file);
    if (!written || !file.commit())
        throw AppError(QStringLiteral("无法写入文件“%1”：%2")
                           .arg(QDir::toNativeSeparators(fileName), written ? fileErrorText(file) : reason));
}

} // namespace dorvex
