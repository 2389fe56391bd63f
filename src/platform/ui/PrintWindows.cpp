#include "platform/ui/PrintWindows.h"

#include "platform/print/PrintJob.h"
#include "platform/ui/Prompter.h"

#include <QApplication>
#include <QDir>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace dorvex::ui {

void previewPrintJob(const print::PrintJob& job)
{
    QPrintPreviewDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(job.title());
    dialog.printer()->setDocName(job.title());
    dialog.printer()->setPageLayout(job.pageLayout());
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&job](QPrinter* printer) { job.paint(*printer); });
    prompter().runModal(dialog);
}

void printWithNotice(const print::PrintJob& job)
{
    const print::PrintOutcome outcome = job.print();
    if (outcome.wentToPdf())
        prompter().information(QStringLiteral("没有安装打印机，打印内容已保存为PDF文件：%1")
                                   .arg(QDir::toNativeSeparators(outcome.pdfFile)));
}

} // namespace dorvex::ui
