#pragma once

#include "platform/print/PrintJob.h"

#include <QDialog>

class QLabel;
class QScrollArea;
class QTimer;
class QAction;

namespace dorvex::ui {

// The preview of a job whose pages come one by one (PageSource): the first page shows at once
// and the rest are laid out in the background, the page count following. Pages through with its
// buttons and PageUp/PageDown/Home/End, zooms, prints the one way every printout does, and
// saves a PDF of the same pages.
class PagePreview : public QDialog
{
    Q_OBJECT
public:
    explicit PagePreview(print::PrintJob job, QWidget* parent = nullptr);

    int currentPage() const { return page_; }
    // The page count as far as it is known: -1 while pages are still being laid out.
    int knownPageCount() const;
    void showPage(int page);
    void setZoom(qreal zoom);
    qreal zoom() const { return zoom_; }
    QAction* printAction() const { return print_; }
    QAction* pdfAction() const { return pdf_; }
    // The page as shown, for looking at it.
    QImage pageImage() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fitWidth();
    void render();
    void layOutSome();
    void updateStatus();
    void savePdf();

    print::PrintJob job_;
    std::shared_ptr<print::PageSource> source_;
    int page_ = 0;
    qreal zoom_ = 1.0;
    bool fitted_ = false;
    QScrollArea* scroll_;
    QLabel* pageView_;
    QLabel* status_;
    QTimer* layout_;
    QAction* print_;
    QAction* pdf_;
};

} // namespace dorvex::ui
