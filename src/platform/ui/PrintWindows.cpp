#include "platform/ui/PrintWindows.h"

#include "platform/print/PrintJob.h"
#include "platform/ui/PagePreview.h"
#include "platform/ui/PreviewKeys.h"
#include "platform/ui/Prompter.h"
#include <QAction>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>

namespace dorvex::ui {

namespace {

// The preview's own print action. Qt makes it with this translated text and no name, so the
// text is how it is found.
QAction* previewPrintAction(QPrintPreviewDialog& preview)
{
    const QString text = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction* action : preview.findChildren<QAction*>()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

} // namespace

void previewPrintJob(const print::PrintJob& job)
{
    if (job.pageSource()) {
        PagePreview preview(job, QApplication::activeWindow());
        prompter().runModal(preview);
        return;
    }
    QPrintPreviewDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(job.title());
    // Large enough to read a page at a glance.
    if (const QScreen* screen = dialog.screen())
        dialog.resize(screen->availableGeometry().size() * 4 / 5);
    dialog.printer()->setDocName(job.title());
    dialog.printer()->setPageLayout(job.pageLayout());
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&job](QPrinter* printer) { job.paint(*printer); });
    // Qt's own print button opens its print dialog, or with no printer an unasked PDF file,
    // and closes the preview; ours prints the one way every printout does.
    if (QAction* print = previewPrintAction(dialog)) {
        QObject::disconnect(print, nullptr, &dialog, nullptr);
        QObject::connect(print, &QAction::triggered, &dialog, [&job, &dialog] {
            print::PrintJob asSetUp = job;
            asSetUp.setPageLayout(dialog.printer()->pageLayout());
            printWithNotice(asSetUp);
        });
    }
    if (auto* pages = dialog.findChild<QPrintPreviewWidget*>()) {
        givePreviewKeys(dialog, [pages](Qt::Key key) {
            if (key == Qt::Key_Home)
                pages->setCurrentPage(1);
            else if (key == Qt::Key_End)
                pages->setCurrentPage(pages->pageCount());
            else
                pages->setCurrentPage(pages->currentPage() + (key == Qt::Key_PageDown ? 1 : -1));
        });
    }
    prompter().runModal(dialog);
}

void printWithNotice(const print::PrintJob& job)
{
    if (print::PrintJob::printerInstalled()) {
        job.printOnCurrentPrinter();
        return;
    }
    const std::optional<QString> fileName = prompter().saveFileName(
        {QStringLiteral("没有安装打印机，请指定PDF文件的保存位置"), QStringLiteral("PDF文件 (*.pdf)|*.pdf"),
         QStringLiteral("pdf"), print::pdfFolder(), job.proposedPdfName()});
    if (!fileName)
        return;
    job.writePdf(*fileName);
    prompter().information(QStringLiteral("没有安装打印机，“%1”已保存为PDF文件：%2")
                               .arg(job.title(), QDir::toNativeSeparators(*fileName)));
}

} // namespace dorvex::ui
