#pragma once

#include <QPageLayout>
#include <QString>
#include <functional>

class QPainter;
class QPagedPaintDevice;

namespace dorvex::print {

// Where the save dialog for a PDF opens when no printer is installed: the data folder once the
// program has fixed it (it sets it at start-up), the home folder before.
QString pdfFolder();
void setPdfFolder(const QString& folder);

// A document to print: a title, a page layout and the code that paints its pages. The
// painting code draws every page on the painter and calls device.newPage() between pages.
// The job opens no window: previews and dialogs are shown window-side.
class PrintJob
{
public:
    using PaintPages = std::function<void(QPainter& painter, QPagedPaintDevice& device)>;

    PrintJob(QString title, PaintPages paintPages);

    const QString& title() const { return title_; }
    const QPageLayout& pageLayout() const { return pageLayout_; }
    void setPageLayout(const QPageLayout& layout) { pageLayout_ = layout; }

    // True when the computer has a current (default) printer.
    static bool printerInstalled();

    // Paints the pages on a device that is set up already (a printer, the preview's printer).
    void paint(QPagedPaintDevice& device) const;
    // Writes the pages to a PDF file. Throws AppError when the file cannot be written.
    void writePdf(const QString& fileName) const;
    // Prints on the current printer without a dialog and returns the printer's name. Throws
    // AppError when no printer is installed.
    QString printOnCurrentPrinter() const;
    // The name offered for the PDF that stands in for a printout: the title and the time.
    QString proposedPdfName() const;

private:
    QString title_;
    PaintPages paintPages_;
    QPageLayout pageLayout_;
};

} // namespace dorvex::print
