#pragma once

#include <QPageLayout>
#include <QString>
#include <functional>

class QPainter;
class QPagedPaintDevice;

namespace dorvex::print {

// Where printing went.
struct PrintOutcome
{
    QString printerName; // the printer that received the job; empty when it went to a PDF file
    QString pdfFile;     // the PDF written because no printer is installed; empty otherwise

    bool wentToPdf() const { return !pdfFile.isEmpty(); }
};

// A document to print: a title, a page layout and the code that paints its pages. The
// painting code draws every page on the painter and calls device.newPage() between pages.
// The job opens no window: previews are shown window-side.
class PrintJob
{
public:
    using PaintPages = std::function<void(QPainter& painter, QPagedPaintDevice& device)>;

    PrintJob(QString title, PaintPages paintPages);

    const QString& title() const { return title_; }
    const QPageLayout& pageLayout() const { return pageLayout_; }
    void setPageLayout(const QPageLayout& layout) { pageLayout_ = layout; }
    // The folder of the PDF written when no printer is installed (default: the user's documents).
    const QString& fallbackFolder() const { return fallbackFolder_; }
    void setFallbackFolder(const QString& folder) { fallbackFolder_ = folder; }

    // Paints the pages on a device that is set up already (a printer, the preview's printer).
    void paint(QPagedPaintDevice& device) const;
    // Writes the pages to a PDF file. Throws AppError when the file cannot be written.
    void writePdf(const QString& fileName) const;
    // Prints on the current (default) printer without a dialog; with no printer installed,
    // writes a PDF into the fallback folder instead and says where.
    PrintOutcome print() const;

private:
    QString pdfFileNameForFallback() const;

    QString title_;
    PaintPages paintPages_;
    QPageLayout pageLayout_;
    QString fallbackFolder_;
};

} // namespace dorvex::print
