/*
 * Tests that a print job, a title plus a callback that paints on a QPainter and a paged device,
 * writes its pages into a PDF. It also checks that a failure while painting, opening or writing
 * leaves an existing file as it was, and that a full disk is reported with the file's name. The
 * last two tests run only where no printer is installed. Printing then goes to a PDF whose place
 * the user chooses through ScriptedPrompter, and the preview dialog's own Print button takes that
 * same path. PdfFolderGuard and previewPrintButton support those two tests.
 */
#include "platform/print/PrintJob.h"
#include "platform/error/AppError.h"
#include "platform/ui/PrintWindows.h"
#include "support/FileSizeLimit.h"
#include "support/PdfText.h"
#include "support/ScriptedPrompter.h"
#include <QAction>
#include <QCoreApplication>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dorvex;
using namespace dorvex::test;

namespace {

// Two pages of text as a report would print them.
print::PrintJob twoPageJob()
{
    // The callback calls newPage once, so every job built here makes two pages, and the page and
    // text checks below rely on that.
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
    // The extracted text is expected to hold one form feed per page, so two for this job.
    EXPECT_EQ(text.count(u'\f'), 2) << "two pages";
    // Only the target is left in the folder, so writing leaves no side file behind.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("明细.pdf")});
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
    // The callback throws as soon as it is called, before anything is painted.
    const print::PrintJob failing(QStringLiteral("坏的"), [](QPainter&, QPagedPaintDevice&) {
        throw AppError(QStringLiteral("数据集没有打开"));
    });

    EXPECT_THROW(failing.writePdf(fileName), AppError);
    // A path into a folder that does not exist must fail as well, also without touching the
    // existing file.
    EXPECT_THROW(twoPageJob().writePdf(folder.filePath(QStringLiteral("无此目录/report.pdf"))), AppError);

    QFile older(fileName);
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    // Neither failure may replace or truncate the earlier bytes.
    EXPECT_EQ(older.readAll(), QByteArray("older"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("report.pdf")});
}

TEST(PrintJob, AFullDiskIsAnErrorNamingTheFileAndTheOlderFileStaysWhole)
{
    QTemporaryDir folder;
    const QString fileName = folder.filePath(QStringLiteral("明细.pdf"));
    twoPageJob().writePdf(fileName);
    QFile older(fileName);
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    const QByteArray olderBytes = older.readAll();
    older.close();

    // The disk fills up halfway through the new file, whichever write that falls on.
    try {
        // The limit is half the size of an identical job's output, so writing the same job again
        // cannot finish.
        const FileSizeLimit fullDisk(long(olderBytes.size() / 2));
        twoPageJob().writePdf(fileName);
        // Reaching this line means writePdf returned normally although its output could not be
        // complete.
        ADD_FAILURE() << "a cut PDF was taken for a whole one";
    } catch (const AppError& error) {
        // The message must show the path with the platform's separators, as the user would see it.
        EXPECT_TRUE(error.message().contains(QDir::toNativeSeparators(fileName)))
            << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(QStringLiteral("磁盘可能已满")))
            << error.message().toStdString();
    }

    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    // The older file must match byte for byte, so a partial overwrite fails here.
    EXPECT_EQ(older.readAll(), olderBytes);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("明细.pdf")});
}

// The folder the save dialog opens in, for one test.
class PdfFolderGuard
{
public:
    // Reads the current folder before replacing it, so the destructor can put it back and later
    // tests see the setting unchanged.
    explicit PdfFolderGuard(const QString& folder) : previous_(print::pdfFolder())
    {
        print::setPdfFolder(folder);
    }
    ~PdfFolderGuard() { print::setPdfFolder(previous_); }

private:
    QString previous_;
};

QAction* previewPrintButton(QPrintPreviewDialog& preview)
{
    // Matches by the translated label, since the application loads Qt's translations; nullptr
    // means no action carries that label.
    const QString text = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction* action : preview.findChildren<QAction*>())
        if (action->text() == text)
            return action;
    return nullptr;
}

TEST(PrintJob, WithNoPrinterTheUserChoosesWhereThePdfGoesAndIsToldWhereItWent)
{
    // With a printer installed the job would go to the printer rather than to a PDF, so there is
    // nothing to test.
    if (print::PrintJob::printerInstalled())
        GTEST_SKIP() << "a printer is installed here";
    QTemporaryDir folder;
    const PdfFolderGuard pdfFolder(folder.path());
    const QString fileName = folder.filePath(QStringLiteral("明细"));
    {
        // Cancelling the save dialog prints nothing and says nothing.
        ScriptedPrompter prompter;
        // nullopt answers the save dialog as cancelled.
        prompter.answerSaveFile(std::nullopt);
        ui::printWithNotice(twoPageJob());
        EXPECT_TRUE(QDir(folder.path()).isEmpty());
        EXPECT_TRUE(prompter.messages().isEmpty());
    }
    ScriptedPrompter prompter;
    // The save answer is queued first, then Ok for the message box that reports where the file
    // went.
    prompter.answerSaveFile(fileName).answer(Answer::Ok);

    ui::printWithNotice(twoPageJob());

    const Prompt asked = prompter.prompts(PromptKind::SaveFile).front();
    EXPECT_EQ(asked.folder, folder.path()) << "the save dialog opens in the data folder";
    // The chosen name has no extension, and ".pdf" is expected to be appended to it.
    const QString written = fileName + QStringLiteral(".pdf");
    EXPECT_TRUE(pdfText(written).contains(QStringLiteral("合计 3600.00")));
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages().front().contains(QDir::toNativeSeparators(written)))
        << prompter.messages().front().toStdString();
}

TEST(PrintJob, PreviewPaintsThePagesAndItsPrintButtonPrintsTheOneWayAndStaysOpen)
{
    if (print::PrintJob::printerInstalled())
        GTEST_SKIP() << "a printer is installed here";
    // Set from inside the paint callback, so a value of 2 proves the preview actually painted the
    // job.
    int paintedPages = 0;
    const print::PrintJob job(QStringLiteral("预览"),
                              [&paintedPages](QPainter& painter, QPagedPaintDevice& device) {
                                  painter.drawText(QPointF(10, 10), QStringLiteral("第一页"));
                                  device.newPage();
                                  paintedPages = 2;
                              });
    QTemporaryDir folder;
    const PdfFolderGuard pdfFolder(folder.path());
    const QString fileName = folder.filePath(QStringLiteral("预览.pdf"));
    ScriptedPrompter prompter;
    bool openAfterPrinting = false;
    // Runs while the preview is shown modally: it presses Print, records whether the preview is
    // still visible, then rejects it so the modal call returns.
    prompter.answerModal([&](QDialog& dialog) {
        auto& preview = dynamic_cast<QPrintPreviewDialog&>(dialog);
        QAction* print = previewPrintButton(preview);
        ASSERT_NE(print, nullptr);
        print->trigger();
        openAfterPrinting = preview.isVisible();
        preview.reject();
    });
    // Print inside the preview leads to the same save dialog and notice as printing directly, so
    // both need answers.
    prompter.answerSaveFile(fileName).answer(Answer::Ok);

    ui::previewPrintJob(job);

    EXPECT_EQ(paintedPages, 2);
    // The preview's caption is the job's title.
    EXPECT_EQ(prompter.prompts(PromptKind::Modal).front().caption, QStringLiteral("预览"));
    EXPECT_TRUE(openAfterPrinting);
    EXPECT_TRUE(pdfText(fileName).contains(QStringLiteral("第一页")));
}
