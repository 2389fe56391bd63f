#pragma once

#include <QPageLayout>
#include <QString>
#include <functional>
#include <memory>

class QPainter;
class QPagedPaintDevice;

namespace dorvex::print {

// Where the save dialog for a PDF opens when no printer is installed: the data folder once the
// program has fixed it (it sets it at start-up), the home folder before.
QString pdfFolder();
void setPdfFolder(const QString& folder);

// A document that paints any one of its pages by itself, so that a preview shows the first page
// before the last is laid out. Pages are painted in units of 1/96 inch from the top left corner
// of the printable area; the job scales the painter to the device.
class PageSource
{
public:
    virtual ~PageSource() = default;
    // Lays out pages as far as `page` (from 0); false when the document has fewer pages.
    virtual bool hasPage(int page) = 0;
    // Lays out every page and gives their number (at least 1).
    virtual int pageCount() = 0;
    // Whether every page is laid out already, so that pageCount() costs nothing.
    virtual bool counted() const = 0;
    virtual void paintPage(QPainter& painter, int page) = 0;
};

// A document to print: a title, a page layout and the code that paints its pages. The
// painting code draws every page on the painter and calls device.newPage() between pages.
// The job opens no window: previews and dialogs are shown window-side.
class PrintJob
{
public:
    using PaintPages = std::function<void(QPainter& painter, QPagedPaintDevice& device)>;

    PrintJob(QString title, PaintPages paintPages);
    // A job whose pages come one by one from the source (see PageSource).
    PrintJob(QString title, std::shared_ptr<PageSource> pages, const QPageLayout& layout);

    // The source of a job made from one; null for a job that paints all its pages at once.
    const std::shared_ptr<PageSource>& pageSource() const { return pageSource_; }

    const QString& title() const { return title_; }
    const QPageLayout& pageLayout() const { return pageLayout_; }
    void setPageLayout(const QPageLayout& layout) { pageLayout_ = layout; }

    // True when the computer has a current (default) printer.
    static bool printerInstalled();

    // Paints the pages on a device that is set up already (a printer, the preview's printer).
    void paint(QPagedPaintDevice& device) const;
    // Writes the pages to a PDF file, under a temporary name in its folder until it is whole. Throws
    // AppError naming the file when it cannot be written whole (a full disk), leaving an older
    // file of the name as it was.
    void writePdf(const QString& fileName) const;
    // Prints on the current printer without a dialog and returns the printer's name. Throws
    // AppError when no printer is installed.
    QString printOnCurrentPrinter() const;
    // The name offered for the PDF that stands in for a printout: the title and the time.
    QString proposedPdfName() const;

private:
    QString title_;
    PaintPages paintPages_;
    std::shared_ptr<PageSource> pageSource_;
    QPageLayout pageLayout_;
};

} // namespace dorvex::print
