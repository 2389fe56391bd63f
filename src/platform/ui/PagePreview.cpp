/*
 * Renders one page of a PageSource into a pixmap inside a scroll area, with a status line below.
 * Tool bar actions, page keys and a zero-interval timer all end in showPage, setZoom or
 * layOutSome, and each of these updates the view. The timer asks the source for later pages in
 * slices of about 30 ms until the source reports its count. Zoom scales from 96 pixels per inch,
 * and the first show fits the page width to the window.
 */
#include "platform/ui/PagePreview.h"

#include "platform/ui/PreviewKeys.h"
#include "platform/ui/PrintWindows.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/ShowingErrors.h"

#include <QAction>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QElapsedTimer>

namespace dorvex::ui {

namespace {

// Pixels per inch at zoom 1. Example: A4's 8.27 inch width becomes about 794 pixels.
constexpr qreal ScreenDpi = 96;

} // namespace

PagePreview::PagePreview(print::PrintJob job, QWidget* parent)
    : QDialog(parent), job_(std::move(job)), source_(job_.pageSource()), scroll_(new QScrollArea(this)),
      pageView_(new QLabel), status_(new QLabel), layout_(new QTimer(this))
{
    setWindowTitle(job_.title());
    auto* tools = new QToolBar(this);
    tools->addAction(QStringLiteral("首页"), this, [this] { showPage(0); });
    tools->addAction(QStringLiteral("上一页"), this, [this] { showPage(page_ - 1); });
    tools->addAction(QStringLiteral("下一页"), this, [this] { showPage(page_ + 1); });
    tools->addAction(QStringLiteral("末页"), this, [this] { showPage(source_->pageCount() - 1); });
    tools->addSeparator();
    // Each step scales by 1.25, clamped by setZoom. From 1.0, eight steps give 5.96, which is held
    // at 5.0.
    tools->addAction(QStringLiteral("放大"), this, [this] { setZoom(zoom_ * 1.25); });
    tools->addAction(QStringLiteral("缩小"), this, [this] { setZoom(zoom_ / 1.25); });
    tools->addAction(QStringLiteral("整页"), this, [this] {
        const QSizeF paper = job_.pageLayout().fullRect(QPageLayout::Inch).size() * ScreenDpi;
        const QSize room = scroll_->viewport()->size();
        // The smaller ratio fits the whole sheet. Example: an 800x600 viewport with an A4 page of
        // 794x1123 gives min(1.01, 0.53) = 0.53.
        setZoom(std::min(room.width() / paper.width(), room.height() / paper.height()));
    });
    tools->addAction(QStringLiteral("页宽"), this, ui::showingErrors(this, &PagePreview::fitWidth));
    tools->addSeparator();
    print_ = tools->addAction(QStringLiteral("打印"), this, [this] { printWithNotice(job_); });
    pdf_ = tools->addAction(QStringLiteral("导出PDF"), this, [this] { savePdf(); });
    tools->addSeparator();
    tools->addAction(QStringLiteral("关闭"), this, &QDialog::reject);

    scroll_->setWidget(pageView_);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tools);
    layout->addWidget(scroll_, 1);
    layout->addWidget(status_);
    // screen() can be null, and the default size then stays.
    if (const QScreen* screen = this->screen())
        resize(screen->availableGeometry().size() * 4 / 5);

    givePreviewKeys(*this, [this](Qt::Key key) {
        if (key == Qt::Key_Home)
            showPage(0);
        else if (key == Qt::Key_End)
            showPage(source_->pageCount() - 1);
        else
            showPage(page_ + (key == Qt::Key_PageDown ? 1 : -1));
    });

    // The rest of the pages are laid out a slice at a time, so the window answers meanwhile.
    connect(layout_, &QTimer::timeout, this, ui::showingErrors(this, &PagePreview::layOutSome));
    // An already counted source needs no timer. Otherwise start(0) fires whenever the event loop
    // has no other events.
    if (!source_->counted())
        layout_->start(0);
    // The first page is drawn at once, before any background layout.
    render();
}

int PagePreview::knownPageCount() const
{
    return source_->counted() ? source_->pageCount() : -1;
}

void PagePreview::layOutSome()
{
    QElapsedTimer slice;
    slice.start();
    // Each slice probes onward from the current page, not from where the previous slice stopped.
    int page = page_;
    // Each hasPage call asks for one more page. The slice ends once the source is counted or 30 ms
    // have passed.
    while (!source_->counted() && slice.elapsed() < 30)
        source_->hasPage(++page);
    if (source_->counted()) {
        layout_->stop();
        render(); // the page count on the page is known now
    } else {
        updateStatus();
    }
}

void PagePreview::fitWidth()
{
    const qreal paper = job_.pageLayout().fullRect(QPageLayout::Inch).width() * ScreenDpi;
    // Leaves room for a vertical scroll bar plus 8 pixels. Example: a viewport 1000 wide with a
    // 17-pixel bar gives 975 / 794, about 1.23.
    const int room = scroll_->viewport()->width() - scroll_->verticalScrollBar()->sizeHint().width() - 8;
    setZoom(room / paper);
}

void PagePreview::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The page opens as wide as the window, once its size is known.
    if (!fitted_) {
        fitted_ = true;
        fitWidth();
    }
}

void PagePreview::showPage(int page)
{
    // A negative or absent page leaves both page_ and the view unchanged.
    if (page < 0 || !source_->hasPage(page))
        return;
    page_ = page;
    render();
}

void PagePreview::setZoom(qreal zoom)
{
    zoom_ = std::clamp(zoom, 0.2, 5.0);
    render();
}

QImage PagePreview::pageImage() const
{
    const QPixmap pixmap = pageView_->pixmap();
    return pixmap.toImage();
}

void PagePreview::render()
{
    const QPageLayout& layout = job_.pageLayout();
    const qreal dpi = ScreenDpi * zoom_;
    const QSizeF paper = layout.fullRect(QPageLayout::Inch).size() * dpi;
    // The image covers the whole sheet, margins included, at the zoomed resolution.
    QImage image(paper.toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QRectF printable = layout.paintRect(QPageLayout::Inch);
        // The origin moves to the printable corner in device pixels, and the scale lets the source
        // paint in 96-dpi units. Example: a 0.5 inch margin at zoom 2 shifts by 96 pixels.
        painter.translate(printable.left() * dpi, printable.top() * dpi);
        painter.scale(zoom_, zoom_);
        source_->paintPage(painter, page_);
    }
    pageView_->setPixmap(QPixmap::fromImage(image));
    pageView_->resize(image.size());
    updateStatus();
}

void PagePreview::updateStatus()
{
    const int pages = knownPageCount();
    // page_ is zero-based, so the shown number adds one.
    status_->setText(pages < 0 ? QStringLiteral("第 %1 页，正在计算总页数…").arg(page_ + 1)
                               : QStringLiteral("第 %1 页 / 共 %2 页").arg(page_ + 1).arg(pages));
}

void PagePreview::savePdf()
{
    const std::optional<QString> fileName = prompter().saveFileName(
        {QStringLiteral("导出PDF"), QStringLiteral("PDF文件 (*.pdf)|*.pdf"), QStringLiteral("pdf"), print::pdfFolder(),
         job_.proposedPdfName()});
    // Cancelling the save dialog writes nothing.
    if (!fileName)
        return;
    job_.writePdf(*fileName);
    prompter().information(QStringLiteral("“%1”已保存为PDF文件：%2").arg(job_.title(), QDir::toNativeSeparators(*fileName)));
}

} // namespace dorvex::ui
