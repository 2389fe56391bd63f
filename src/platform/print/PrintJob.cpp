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
#include <QSaveFile>

namespace dorvex::print {

namespace {

QPageLayout defaultPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Millimeter);
}

// Passes what the PDF writer writes on to the file and remembers a write that did not go whole:
// the writer ignores what its writes return, and a file takes a write cut short by a full disk
// for no error.
class WholeWrites : public QIODevice
{
public:
    explicit WholeWrites(QIODevice& file) : file_(file)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    bool failed() const { return failed_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        failed_ = failed_ || file_.write(data, size) != size;
        return failed_ ? -1 : size;
    }

private:
    QIODevice& file_;
    bool failed_ = false;
};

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
    // Written under a temporary name that takes the file's only when whole, so that a failure
    // leaves an older file of the name as it was.
    QSaveFile file(fileName);
    const auto failed = [&fileName](const QString& reason) {
        return AppError(
            QStringLiteral("无法写入文件“%1”：%2").arg(QDir::toNativeSeparators(fileName), reason));
    };
    if (!file.open(QIODevice::WriteOnly))
        throw failed(fileErrorText(file));
    WholeWrites checked(file);
    {
        QPdfWriter writer(&checked);
        writer.setTitle(title_);
        writer.setCreator(QStringLiteral("Dorvex"));
        writer.setPageLayout(pageLayout_);
        paint(writer);
    }
    // Flushed here: the commit would take a last write cut short for a whole one.
    if (checked.failed() || !file.flush())
        throw failed(QStringLiteral("写入没有完成，磁盘可能已满"));
    if (!file.commit())
        throw failed(fileErrorText(file));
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
