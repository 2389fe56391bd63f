#include "platform/print/PrintJob.h"

#include "platform/error/AppError.h"
#include "platform/error/FileErrorText.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <cstdio>

namespace dorvex::print {

namespace {

QPageLayout defaultPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Millimeter);
}

QString& pdfFolderSetting()
{
    static QString folder;
    return folder;
}

} // namespace

QString pdfFolder()
{
    return pdfFolderSetting().isEmpty() ? QDir::homePath() : pdfFolderSetting();
}

void setPdfFolder(const QString& folder)
{
    pdfFolderSetting() = folder;
}

PrintJob::PrintJob(QString title, PaintPages paintPages)
    : title_(std::move(title)), paintPages_(std::move(paintPages)), pageLayout_(defaultPageLayout())
{
}

PrintJob::PrintJob(QString title, std::shared_ptr<PageSource> pages, const QPageLayout& layout)
    : title_(std::move(title)), pageSource_(std::move(pages)), pageLayout_(layout)
{
    paintPages_ = [source = pageSource_](QPainter& painter, QPagedPaintDevice& device) {
        const int count = source->pageCount();
        const qreal scale = device.logicalDpiX() / 96.0;
        for (int page = 0; page < count; ++page) {
            if (page > 0)
                device.newPage();
            painter.save();
            painter.scale(scale, scale);
            source->paintPage(painter, page);
            painter.restore();
        }
    };
}

void PrintJob::paint(QPagedPaintDevice& device) const
{
    QPainter painter;
    if (!painter.begin(&device))
        throw AppError(QStringLiteral("无法开始打印“%1”").arg(title_));
    paintPages_(painter, device);
    if (!painter.end())
        throw AppError(QStringLiteral("打印“%1”没有完成").arg(title_));
}

void PrintJob::writePdf(const QString& fileName) const
{
    // Written beside the target and renamed over it, so that a failure leaves an older file as it was.
    const QString partial = fileName + QStringLiteral(".part");
    {
        QFile probe(partial);
        if (!probe.open(QIODevice::WriteOnly))
            throw AppError(QStringLiteral("无法写入文件“%1”：%2")
                               .arg(QDir::toNativeSeparators(fileName), fileErrorText(probe)));
    }
    try {
        QPdfWriter writer(partial);
        writer.setTitle(title_);
        writer.setCreator(QStringLiteral("Dorvex"));
        writer.setPageLayout(pageLayout_);
        paint(writer);
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(fileName).constData()) != 0) {
        QFile::remove(partial);
        throw AppError(QStringLiteral("无法写入文件“%1”").arg(QDir::toNativeSeparators(fileName)));
    }
}

bool PrintJob::printerInstalled()
{
    return !QPrinterInfo::defaultPrinter().isNull();
}

QString PrintJob::printOnCurrentPrinter() const
{
    const QPrinterInfo current = QPrinterInfo::defaultPrinter();
    if (current.isNull())
        throw AppError(QStringLiteral("没有安装打印机，无法打印“%1”").arg(title_));
    QPrinter printer(current, QPrinter::HighResolution);
    printer.setDocName(title_);
    printer.setPageLayout(pageLayout_);
    paint(printer);
    return current.printerName();
}

QString PrintJob::proposedPdfName() const
{
    static const QRegularExpression unsafe(QStringLiteral("[\\\\/:*?\"<>|\\s]+"));
    QString base = title_;
    base.replace(unsafe, QStringLiteral("_"));
    if (base.isEmpty())
        base = QStringLiteral("打印");
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    return QStringLiteral("%1-%2.pdf").arg(base, stamp);
}

} // namespace dorvex::print
