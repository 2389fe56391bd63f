/*
 * Checks that the two font names used on Windows resolve to installed substitute families. It also
 * checks that a line drawn in each font into a PDF, one font per page, reads back exactly as
 * drawn.
 */
#include "support/PdfText.h"

#include <QFontInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dorvex;

TEST(FontSubstitutions, TheWindowsFontNamesFindUMingAndZenHei)
{
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("宋体"))).family(), QStringLiteral("AR PL UMing CN"));
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("黑体"))).family(), QStringLiteral("WenQuanYi Zen Hei"));
}

TEST(FontSubstitutions, TextPrintedInEitherFontReadsBackFromThePdfAsPrinted)
{
    // 页, 门, 马 and 见 are among the characters that Noto draws with a radical's glyph.
    const QString line = QStringLiteral("第1页 共12页 0123456789 门马见 合计 3,600.00");
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("fonts.pdf"));
    {
        // The painter is declared after the writer, so it ends first when the scope closes. The
        // file is finished before it is read.
        QPdfWriter writer(file);
        QPainter painter(&writer);
        painter.setFont(QFont(QStringLiteral("宋体"), 12));
        painter.drawText(QPointF(200, 400), line);
        writer.newPage();
        painter.setFont(QFont(QStringLiteral("黑体"), 12));
        painter.drawText(QPointF(200, 400), line);
    }

    // Pages are split on form feeds, and SkipEmptyParts drops the empty piece after the last one.
    const QStringList pages = test::pdfText(file).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2);
    // Each page is trimmed and compared as a std::string so that gtest prints readable text on
    // mismatch.
    for (const QString& page : pages)
        EXPECT_EQ(page.trimmed().toStdString(), line.toStdString());
}
