/*
 * Tests the paged grid printing stack. headingCells turns '|'-separated column headings into
 * heading cells by level. PagedGrid must paginate with repeated headings, fill page fields, grow
 * rows for long text and scale wide grids down. Printed jobs are checked through their PDF text,
 * and the preview dialog must show the first page before all pages are laid out. NumberedRows
 * supplies rows on demand, and cellsText flattens heading cells so a whole layout compares as one
 * string.
 */
#include "platform/print/PagedGrid.h"
#include "platform/print/HeadingCells.h"
#include "platform/print/PlainGlyphs.h"
#include "platform/ui/FontSubstitutions.h"
#include "platform/ui/PagePreview.h"
#include "platform/ui/PrintWindows.h"
#include "support/PdfText.h"
#include "support/ScriptedPrompter.h"

#include <QAction>
#include <QScrollArea>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dorvex;
using namespace dorvex::print;

namespace {

class NumberedRows : public GridRows
{
public:
    NumberedRows(qsizetype count, QString longText = {}) : count_(count), longText_(std::move(longText)) {}
    qsizetype rowCount() const override { return count_; }
    QString text(qsizetype row, int column) const override
    {
        // A long text replaces only column 1, so the row labels in column 0 stay findable.
        if (column == 1 && !longText_.isEmpty())
            return longText_;
        // Column 0 is one-based: row 0 prints R1.
        return column == 0 ? QStringLiteral("R%1").arg(row + 1) : QStringLiteral("O'Brien");
    }

private:
    qsizetype count_;
    QString longText_;
};

QString cellsText(const QList<HeadingCell>& cells)
{
    QStringList parts;
    for (const HeadingCell& c : cells)
        parts << QStringLiteral("%1@%2+%3:%4-%5").arg(c.text).arg(c.level).arg(c.levelCount).arg(c.firstColumn).arg(c.lastColumn);
    return parts.join(' ');
}

} // namespace

TEST(HeadingCells, NeighboursShareTheLevelsTheyBeginWith)
{
    const struct
    {
        QStringList headings;
        QString cells;
    } cases[] = {
        {{"摊位号", "业主"}, "摊位号@0+1:0-0 业主@0+1:1-1"},
        {{"所属管区", "摊位|编号", "摊位|类型", "业主"},
         "所属管区@0+2:0-0 摊位@0+1:1-2 业主@0+2:3-3 编号@1+1:1-1 类型@1+1:2-2"},
        // The same first level apart from each other is two cells; a heading that ends at a level
        // does not share it with one that goes on.
        {{"租金|月", "面积", "租金|年", "租金"}, "租金@0+1:0-0 面积@0+2:1-1 租金@0+1:2-2 租金@0+2:3-3 月@1+1:0-0 年@1+1:2-2"},
        {{"A|B|C", "A|B|D", "A|E"}, "A@0+1:0-2 B@1+1:0-1 E@1+2:2-2 C@2+1:0-0 D@2+1:1-1"},
    };
    // In the second case, 所属管区 and 业主 have one part while the others have two, so they span both
    // levels (+2). 编号 and 类型 share the cell 摊位 over columns 1 to 2, with their own parts on level
    // 1. Cells are listed level by level, left to right.
    for (const auto& c : cases)
        EXPECT_EQ(cellsText(headingCells(c.headings)), c.cells) << c.headings.join(',').toStdString();
}

TEST(PagedGrid, PrintsEveryRowOnNumberedPagesWithHeadingsOnEach)
{
    NumberedRows rows(200);
    GridPageSetup setup;
    setup.title.centre = QStringLiteral("摊位明细表");
    setup.header.left = QStringLiteral("市场管理办公室");
    setup.footer.centre = QStringLiteral("第 &[Page] 页  共 &[Pages] 页");
    setup.afterGrid = QStringLiteral("制表：张三");
    auto grid = std::make_shared<PagedGrid>(QList<GridColumn>{{"摊位|编号", 80, Qt::AlignLeft}, {"摊位|业主", 120, Qt::AlignRight}},
                                            rows, setup);
    EXPECT_TRUE(grid->hasPage(0));
    EXPECT_FALSE(grid->counted()) << "the first page is ready before the rest is laid out";
    // The count is taken before printing and must equal the number of pages the PDF receives.
    const int pages = grid->pageCount();
    ASSERT_GT(pages, 2);

    QTemporaryDir folder;
    const QString file = folder.filePath("grid.pdf");
    pagedGridJob("摊位明细表", grid).writePdf(file);
    const QStringList pageTexts = test::pdfText(file).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pageTexts.size(), pages);
    for (int page = 0; page < pages; ++page) {
        const QString& text = pageTexts[page];
        EXPECT_TRUE(text.contains("摊位明细表") && text.contains("市场管理办公室") && text.contains("编号"))
            << page << text.toStdString();
        // &[Page] is one-based, &[Pages] shows the total on every page, and the afterGrid text
        // appears on the last page only.
        EXPECT_TRUE(text.contains(QStringLiteral("第 %1 页").arg(page + 1)) &&
                    text.contains(QStringLiteral("共 %1 页").arg(pages)))
            << text.toStdString();
        EXPECT_EQ(text.contains("制表：张三"), page == pages - 1);
    }
    // A row label must be followed by a newline or a space, which stops R1 from matching inside
    // R100.
    for (const int row : {1, 100, 200})
        EXPECT_TRUE(test::pdfText(file).contains(QStringLiteral("R%1\n").arg(row)) ||
                    test::pdfText(file).contains(QStringLiteral("R%1 ").arg(row)))
            << row;
    EXPECT_EQ(test::pdfText(file).count("O'Brien"), 200);
}

TEST(PagedGrid, RowsGrowForTheirTextAndWideGridsArePrintedSmaller)
{
    NumberedRows shortRows(60);
    NumberedRows longRows(60, QString(40, QChar(u'摊')));
    const QList<GridColumn> columns{{"编号", 80, Qt::AlignLeft}, {"说明", 100, Qt::AlignLeft}};
    // Both grids have the same columns and row count, and only the text of column 1 differs, so
    // any extra pages come from taller rows.
    PagedGrid shortGrid(columns, shortRows, {});
    PagedGrid longGrid(columns, longRows, {});
    EXPECT_GT(longGrid.pageCount(), shortGrid.pageCount()) << "rows of long text take more room";
    EXPECT_EQ(shortGrid.scale(), 1.0);

    const QList<GridColumn> wide(20, GridColumn{"很宽的列", 120, Qt::AlignLeft});
    PagedGrid wideGrid(wide, shortRows, {});
    // Twenty columns 120 wide are scaled until they fit the printable width, taken in inches times
    // 96, to within one unit.
    EXPECT_LT(wideGrid.scale(), 0.5);
    EXPECT_NEAR(wideGrid.gridWidth() * wideGrid.scale(), wideGrid.pageLayout().paintRect(QPageLayout::Inch).width() * 96, 1);
}

TEST(PagedGrid, AnEmptyGridIsOnePageWithItsHeadings)
{
    NumberedRows none(0);
    GridPageSetup setup;
    setup.afterGrid = QStringLiteral("无数据");
    auto grid = std::make_shared<PagedGrid>(QList<GridColumn>{{"编号", 80, Qt::AlignLeft}}, none, setup);
    // With no rows there is still one page, so the headings and the afterGrid text are printed.
    EXPECT_EQ(grid->pageCount(), 1);
    QTemporaryDir folder;
    pagedGridJob("空", grid).writePdf(folder.filePath("empty.pdf"));
    const QString text = test::pdfText(folder.filePath("empty.pdf"));
    EXPECT_TRUE(text.contains("编号") && text.contains("无数据")) << text.toStdString();
}

TEST(PageFields, AreReplacedWherePrinted)
{
    const QDateTime now(QDate(2024, 3, 5), QTime(14, 7, 9));
    // The page argument is zero-based, so 1 prints 2.
    EXPECT_EQ(expandPageFields("&[Page]/&[Pages] &[ShortDate] &[Date] &[Time]", 1, 3, now),
              "2/3 2024.03.05 2024年3月5日 14:07:09");
    EXPECT_EQ(expandPageFields("&[LongDate]", 0, -1, now), "2024年3月5日 星期二");
    // A page count of -1 means the total is not yet known, and &[Pages] prints as '?'.
    EXPECT_EQ(expandPageFields("共 &[Pages] 页", 0, -1, now), "共 ? 页");
}

TEST(PagePreview, ShowsTheFirstPageAtOnceAndPagesThroughAsTheRestIsLaidOut)
{
    // 3000 rows make the layout long enough for the preview to open before counting ends.
    NumberedRows rows(3000);
    GridPageSetup setup;
    setup.footer.centre = QStringLiteral("第 &[Page] 页  共 &[Pages] 页");
    auto grid = std::make_shared<PagedGrid>(QList<GridColumn>{{"编号", 80, Qt::AlignLeft}}, rows, setup);
    test::ScriptedPrompter prompter;
    QTemporaryDir folder;
    // The callback receives the modal dialog that previewPrintJob opens below and drives it.
    prompter.answerModal([&](QDialog& dialog) {
        auto& preview = dynamic_cast<ui::PagePreview&>(dialog);
        EXPECT_FALSE(grid->counted()) << "the preview did not wait for every page";
        EXPECT_FALSE(preview.pageImage().isNull());
        // Waits up to ten seconds for a known page count, which the preview learns while layout
        // continues.
        ASSERT_TRUE(QTest::qWaitFor([&] { return preview.knownPageCount() > 0; }, 10000));
        const int pages = preview.knownPageCount();
        QTest::keyClick(&preview, Qt::Key_End);
        EXPECT_EQ(preview.currentPage(), pages - 1);
        // PageDown on the last page stays there.
        QTest::keyClick(&preview, Qt::Key_PageDown);
        EXPECT_EQ(preview.currentPage(), pages - 1) << "no page after the last";
        QTest::keyClick(&preview, Qt::Key_Home);
        EXPECT_EQ(preview.currentPage(), 0);
        // The page area has the focus and would scroll: the keys turn pages there too, and Tab
        // reaches the tool bar.
        auto* area = preview.findChild<QScrollArea*>();
        ASSERT_NE(area, nullptr);
        // The same page keys sent to the scroll area must turn pages instead of scrolling.
        QTest::keyClick(area, Qt::Key_PageDown);
        EXPECT_EQ(preview.currentPage(), 1);
        QTest::keyClick(area, Qt::Key_PageUp);
        EXPECT_EQ(preview.currentPage(), 0);
        for (QToolButton* button : preview.findChild<QToolBar*>()->findChildren<QToolButton*>())
            EXPECT_TRUE(button->focusPolicy() & Qt::TabFocus) << button->text().toStdString();
        // The save answers are scripted before the PDF action runs, and reject then closes the
        // preview so previewPrintJob returns.
        prompter.answerSaveFile(folder.filePath("preview.pdf")).answer(test::Answer::Ok);
        preview.pdfAction()->trigger();
        preview.reject();
    });
    ui::previewPrintJob(pagedGridJob("预览", grid));
    const QString text = test::pdfText(folder.filePath("preview.pdf"));
    // The saved file must hold every page, one form feed each, and the final total in its footer.
    EXPECT_EQ(text.count('\f'), grid->pageCount());
    EXPECT_TRUE(text.contains(QStringLiteral("共 %1 页").arg(grid->pageCount())));
}

// Cells that need no shaping are drawn from their glyphs: they must measure as shaped text does
// and read back from the PDF as themselves; the others still go through shaping.
TEST(PagedGrid, CellsDrawnFromTheirGlyphsReadBackAsThemselves)
{
    // Substitutions are applied before the body font is taken for measuring.
    ui::applyFontSubstitutions();
    PlainGlyphs glyphs(PagedGrid::bodyFont());
    QGlyphRun run;
    qreal width = 0;
    for (const QString text : {QStringLiteral("摊位A-12号"), QStringLiteral("O'Brien 300.50")}) {
        // Text that needs no shaping must lay out, with a width within half a unit of the font
        // metrics' advance.
        ASSERT_TRUE(glyphs.layOut(text, run, width)) << text.toStdString();
        EXPECT_NEAR(width, glyphs.metrics().horizontalAdvance(text), 0.5) << text.toStdString();
    }
    // A tab, a combining accent, right-to-left text and an emoji each must be refused, so they are
    // left to shaping.
    for (const QString text :
         {QStringLiteral("a\tb"), QStringLiteral("e\u0301"), QStringLiteral("سلام"), QStringLiteral("😀")})
        EXPECT_FALSE(glyphs.layOut(text, run, width)) << text.toStdString();

    class MixedRows : public GridRows
    {
    public:
        qsizetype rowCount() const override { return 3; }
        QString text(qsizetype row, int column) const override
        {
            static const QStringList texts{QStringLiteral("张喆 O'Brien"), QStringLiteral("café"),
                                           QStringLiteral("¥1,300.50")};
            // Column 1 is row times 1000 plus 7, giving 7, 1007 and 2007.
            return column == 0 ? texts[row] : QString::number(row * 1000 + 7);
        }
    } rows;
    auto grid = std::make_shared<PagedGrid>(
        QList<GridColumn>{{"名称", 150, Qt::AlignLeft}, {"数量", 80, Qt::AlignRight}}, rows, GridPageSetup{});
    QTemporaryDir folder;
    const QString file = folder.filePath("cells.pdf");
    pagedGridJob("cells", grid).writePdf(file);
    const QString text = test::pdfText(file);
    // Every cell, whether drawn from glyphs or shaped, must be found in the PDF text as itself.
    for (const QString expected :
         {QStringLiteral("张喆 O'Brien"), QStringLiteral("café"), QStringLiteral("¥1,300.50"),
          QStringLiteral("1007"), QStringLiteral("2007")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " in " << text.toStdString();
}
