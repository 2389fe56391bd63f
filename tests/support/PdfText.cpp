/*
 * Runs the pdftotext tool on the file with "-" as output, so the text arrives on standard output
 * and is decoded as UTF-8; a run that does not finish or exits non-zero fails the test and yields
 * an empty string.
 */
#include "support/PdfText.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace dorvex::test {

QString pdfText(const QString& fileName)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {fileName, QStringLiteral("-")});
    if (!pdftotext.waitForFinished() || pdftotext.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext (poppler-utils) could not read " << fileName.toStdString() << ": "
                      << pdftotext.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

} // namespace dorvex::test
