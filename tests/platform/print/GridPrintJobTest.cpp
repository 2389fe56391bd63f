/*
 * Writes grid print jobs to PDF and reads the text back. A 120-row grid must span several pages,
 * each repeating the report title and the column titles, and every row must appear exactly once
 * and in order. A second test checks that %[Today] expands to the short date.
 */
#include "platform/print/GridPrintJob.h"
#include "platform/text/ShortDate.h"
#include "support/PdfText.h"

#include <QDate>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dorvex;

TEST(GridPrintJob, EveryPageCarriesTheTitleAndColumnTitlesAndAllRowsArePrinted)
{
    print::GridText grid{{QStringLiteral("数据集标识"), QStringLiteral("数据集名称")}, {}};
    for (int row = 0; row < 120; ++row)
        grid.rows << QStringList{QStringLiteral("SET_%1").arg(row), QStringLiteral("名称甲乙")};

    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("list.pdf"));
    print::gridPrintJob(QStringLiteral("数据集列表"), grid).writePdf(file);

    // Pages in the extracted text are separated by form feeds, and empty pieces are dropped.
    const QStringList pages = test::pdfText(file).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 2);
    for (const QString& page : pages) {
        EXPECT_TRUE(page.contains(QStringLiteral("数据集列表")));
        EXPECT_TRUE(page.contains(QStringLiteral("数据集名称")));
    }
    const QString text = test::pdfText(file);
    EXPECT_EQ(text.count(QStringLiteral("名称甲乙")), 120);
    QStringList printedIdentifiers;
    // Identifiers are collected in the order they occur, so comparing the lists shows that none is
    // lost or repeated and that row order is kept.
    for (const QRegularExpressionMatch& match : QRegularExpression(QStringLiteral("SET_\\d+")).globalMatch(text))
        printedIdentifiers << match.captured();
    QStringList identifiers;
    for (const QStringList& row : grid.rows)
        identifiers << row.front();
    EXPECT_EQ(printedIdentifiers, identifiers);
}

TEST(GridPrintJob, TodayMacroBecomesTheShortDate)
{
    EXPECT_EQ(print::expandPageMacros(QStringLiteral("打印日期：%[Today]")),
              QStringLiteral("打印日期：") + text::shortDate(QDate::currentDate()));
}
