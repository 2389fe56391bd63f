#include "platform/print/PrintJob.h"
#include "platform/error/AppError.h"
#include "platform/ui/PrintWindows.h"
#include "support/PdfText.h"
#include "support/ScriptedPrompter.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dorvex;
using namespace dorvex::test;

namespace {

// Two pages of text as a report would print them.
print::PrintJob twoPageJob()
{
    return print::PrintJob(QStringLiteral("摊位明细表"), [](QPainter& painter, QPagedPaintDevice& device) {
        painter.setFont(QFont(QStringLiteral("宋体"), 12));
        painter.drawText(QPointF(100, 200), QStringLiteral("摊位明细表 第1页 O'Brien"));
        device.newPage();
        painter.drawText(QPointF(100, 200), QStringLiteral("合计 3600.00"));
    });
}

} // namespace

TEST(PrintJob, WritesAPdfHoldingWhatWasPrintedPageByPage)
{
    QTemporaryDir folder;
    const QString fileName = folder.filePath(QStringLiteral("明细.pdf"));

    twoPageJob().writePdf(fileName);

    const QString text = pdfText(fileName);
    EXPECT_TRUE(text.contains(QStringLiteral("摊位明细表 第1页 O'Brien"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("合计 3600.00"))) << text.toStdString();
    EXPECT_EQ(text.count(u'\f'), 2) << "two pages";
    EXPECT_FALSE(QFile::exists(fileName + QStringLiteral(".part")));
}

TEST(PrintJob, AFailedWriteLeavesTheOlderFileAsItWas)
{
    QTemporaryDir folder;
    const QString fileName = folder.filePath(QStringLiteral("report.pdf"));
    {
        QFile older(fileName);
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("older");
    }
    const print::PrintJob failing(QStringLiteral("坏的"), [](QPainter&, QPagedPaintDevice&) {
        throw AppError(QStringLiteral("数据集没有打开"));
    });

    EXPECT_THROW(failing.writePdf(fileName), AppError);
    EXPECT_THROW(twoPageJob().writePdf(folder.filePath(QStringLiteral("无此目录/report.pdf"))), AppError);

    QFile older(fileName);
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), QByteArray("older"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("report.pdf")});
}

TEST(PrintJob, WithNoPrinterPrintingWritesAPdfAndTellsTheUserWhere)
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a printer is installed here";
    QTemporaryDir folder;
    print::PrintJob job = twoPageJob();
    job.setFallbackFolder(folder.filePath(QStringLiteral("打印")));
    ScriptedPrompter prompter;
    prompter.answer(Answer::Ok);

    ui::printWithNotice(job);

    const QStringList written = QDir(job.fallbackFolder()).entryList({QStringLiteral("*.pdf")});
    ASSERT_EQ(written.size(), 1);
    const QString fileName = QDir(job.fallbackFolder()).filePath(written.front());
    EXPECT_TRUE(written.front().startsWith(QStringLiteral("摊位明细表")));
    EXPECT_TRUE(pdfText(fileName).contains(QStringLiteral("合计 3600.00")));
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages().front().contains(fileName)) << prompter.messages().front().toStdString();
}

TEST(PrintJob, PreviewPaintsThePagesInQtsPreviewWindow)
{
    int paintedPages = 0;
    const print::PrintJob job(QStringLiteral("预览"),
                              [&paintedPages](QPainter& painter, QPagedPaintDevice& device) {
                                  painter.drawText(QPointF(10, 10), QStringLiteral("一"));
                                  device.newPage();
                                  paintedPages = 2;
                              });
    ScriptedPrompter prompter;
    prompter.answerModal([](QDialog& preview) { preview.reject(); });

    ui::previewPrintJob(job);

    EXPECT_EQ(paintedPages, 2);
    EXPECT_EQ(prompter.prompts(PromptKind::Modal).front().caption, QStringLiteral("预览"));
}
