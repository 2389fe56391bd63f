// The query window on the demo data: counts, grouping, the text form, the exports and the
// requests it refuses.
#include "app/DataModules.h"
#include "app/Database.h"
#include "app/DatabaseFiles.h"
#include "app/ProgramFolderGuard.h"
#include "dictionary/Catalogue.h"
#include "dictionary/CatalogueRules.h"
#include "platform/db/Quote.h"
#include "platform/db/TableCursor.h"
#include "platform/error/AppError.h"
#include "platform/text/GbCodec.h"
#include "reports/forms/ColumnChooser.h"
#include "reports/forms/ColumnDragHeader.h"
#include "reports/forms/GridQueryForm.h"
#include "reports/forms/GroupByBox.h"
#include "reports/forms/QueryGrid.h"
#include "reports/forms/QueryGridModel.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDataFolders.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace dorvex;

namespace {

// Each test gets its own copies of the demo databases in a temporary folder, with the system
// database, the catalogue and the application database opened in that order. A ScriptedPrompter
// answers file and message dialogs as scripted and records what each one asked.
class GridQueryFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Working on copies keeps the demo files unchanged, so tests that insert or update rows do
        // not affect one another.
        test::copyDatabases(test::demoDataFolder(), dataFolder.path());
        OpenJetDatabase(modules.SysADOConnection, dataFile(SystemDatabaseFile), SystemDatabasePassword);
        AttachCatalogue(modules);
        // The catalogue is attached and its tables opened before the application database is
        // opened; both databases use the same password constant.
        OpenCatalogueTables();
        OpenJetDatabase(modules.UserADOConnection, dataFile(ApplicationDatabaseFile), SystemDatabasePassword);
    }

    QString dataFile(const QString& name) const { return QDir(dataFolder.path()).filePath(name); }

    qint64 count(const QString& sql)
    {
        auto statement = modules.UserADOConnection.prepare(sql);
        // Reads the first column of the first row; a statement that returns no row gives -1, which
        // never matches a real count.
        return statement->step() ? statement->integer(0) : -1;
    }

    // The window as ShowGridQuery makes it, without running it.
    void open(TGridQueryForm& form, const QString& identifier, const QString& filter = {})
    {
        // Opens the data set named by the identifier on the application connection and sets the
        // filter before PrepareGrid, so the grid is built over the filtered rows; the filter
        // defaults to empty.
        OpenDataSet(modules.UserADOConnection, modules.UserADOTable, identifier, true);
        modules.UserADOTable.setFilterText(filter);
        form.PrepareGrid();
    }

    // Selects the rows of the grid's top level at these positions.
    static void select(QueryGrid& grid, const QList<int>& rows)
    {
        // Clearing first makes the given rows the whole selection; each row is selected in full
        // through its column-0 index.
        grid.selectionModel()->clearSelection();
        for (const int row : rows)
            grid.selectionModel()->select(grid.model()->index(row, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    QByteArray fileBytes(const QString& path)
    {
        QFile file(path);
        // A file that cannot be opened yields empty bytes, so the content checks fail instead of
        // the test stopping.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Members are constructed in declaration order, so the guard is built before, and destroyed
    // after, the folders and modules below it.
    ProgramFolderGuard programFolder;
    QTemporaryDir dataFolder;
    QTemporaryDir outFolder;
    TDataModules modules;
    test::ScriptedPrompter prompter;
};

} // namespace

TEST_F(GridQueryFormTest, ShowsTheSetUnderItsCaptionsWithTheTotalAndAFirstColumnOfAtLeast85Pixels)
{
    TGridQueryForm form;
    open(form, QStringLiteral("NM_001"));
    QueryGrid& grid = *form.Grid();
    const qint64 stalls = count(QStringLiteral("SELECT COUNT(*) FROM NM_001"));
    ASSERT_GT(stalls, 10);
    // The footer's total has to match SELECT COUNT(*) over the same set.
    EXPECT_EQ(form.SummaryFooter()->text(), QStringLiteral("总记录=%1").arg(stalls));
    EXPECT_EQ(grid.model()->rowCount(), stalls);
    EXPECT_EQ(grid.heading(grid.visibleColumns().first()), QStringLiteral("所属管区"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("统计分析"));

    // With fit-to-width off, columns keep their own widths, so the first column is the larger of
    // FirstColumnMinimumWidth and its content's size hint.
    grid.setFitToWidth(false);
    const int first = grid.visibleColumns().first();
    EXPECT_EQ(grid.columnWidth(first), std::max(QueryGrid::FirstColumnMinimumWidth, static_cast<QAbstractItemView&>(grid).sizeHintForColumn(first)));
    EXPECT_GE(grid.columnWidth(first), QueryGrid::FirstColumnMinimumWidth);

    TGridQueryForm empty;
    // A filter that matches no row still gives a total of zero and leaves more than two columns
    // visible.
    open(empty, QStringLiteral("NM_001"), QStringLiteral("TWBH='no such stall'"));
    EXPECT_EQ(empty.SummaryFooter()->text(), QStringLiteral("总记录=0"));
    EXPECT_EQ(empty.Grid()->model()->rowCount(), 0);
    EXPECT_GT(empty.Grid()->visibleColumns().size(), 2);
}

TEST_F(GridQueryFormTest, GroupRowsCarryTheirCountsAndFootersCountUnderTheFirstColumn)
{
    TGridQueryForm form;
    open(form, QStringLiteral("NM_001"));
    QueryGrid& grid = *form.Grid();
    const int area = grid.visibleColumns().first();
    // Grouping on the first visible column, the area, replaces the top level with one row per
    // distinct area.
    grid.setGrouping({area});

    const qint64 food = count(QStringLiteral("SELECT COUNT(*) FROM NM_001 WHERE SSGQ='副食区'"));
    QAbstractItemModel& model = *grid.model();
    EXPECT_EQ(model.rowCount(), count(QStringLiteral("SELECT COUNT(DISTINCT SSGQ) FROM NM_001")));
    QModelIndex foodGroup;
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.index(row, 0).data().toString().startsWith(QStringLiteral("副食区")))
            foodGroup = model.index(row, 0);
    }
    ASSERT_TRUE(foodGroup.isValid());
    // A group row's first cell joins the value and its count, and it spans the whole row.
    EXPECT_EQ(foodGroup.data().toString(), QStringLiteral("副食区 [ 记录数 = %1 ]").arg(food));
    EXPECT_TRUE(grid.isFirstColumnSpanned(foodGroup.row(), {}));
    // Each group holds its records plus one footer row, hence food + 1 children; the footer comes
    // last, at row food, and its first cell holds only the count.
    ASSERT_EQ(model.rowCount(foodGroup), food + 1);
    EXPECT_EQ(model.index(int(food), 0, foodGroup).data().toString(), QString::number(food)) << "the footer";
    // Leaf rows keep their own cells, so the area column of the first child holds the group's
    // value.
    EXPECT_EQ(model.index(0, area, foodGroup).data().toString(), QStringLiteral("副食区"));
    EXPECT_EQ(form.GroupBox()->grouping(), QList<int>{area});

    form.ExpandAllClick();
    EXPECT_TRUE(grid.isExpanded(foodGroup));
    form.CollapseAllClick();
    EXPECT_FALSE(grid.isExpanded(foodGroup));

    // Ungrouping through the box, as dragging the column out of it does.
    emit form.GroupBox()->groupingChanged({});
    // Once the box reports no grouping, there is again one top-level row per record, and the box's
    // own grouping is empty too.
    EXPECT_EQ(model.rowCount(), count(QStringLiteral("SELECT COUNT(*) FROM NM_001")));
    EXPECT_TRUE(form.GroupBox()->grouping().isEmpty());
}

TEST_F(GridQueryFormTest, SelectedRowsGoToTheClipboardAndATextFileInTheTextForm)
{
    TGridQueryForm form;
    open(form, QStringLiteral("NM_007"));
    QueryGrid& grid = *form.Grid();
    // Top-level rows 0 and 2 are selected, and the clipboard copy takes only those two.
    select(grid, {0, 2});
    form.CopyToClipboardClick();
    const QStringList lines = QApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 5); // headings, empty line, two rows, nothing after the last CR LF
    QStringList headings;
    for (const int column : grid.visibleColumns())
        headings.append(grid.heading(column));
    EXPECT_EQ(lines[0], headings.join(u'\t'));
    EXPECT_TRUE(lines[1].isEmpty());
    EXPECT_EQ(lines[2].split(u'\t').size(), headings.size());
    EXPECT_TRUE(lines[4].isEmpty());

    const QString first = outFolder.filePath(QStringLiteral("areas.txt"));
    // Two save dialogs are scripted: the first gets a path, and the second is cancelled with no
    // file name.
    prompter.answerSaveFile(first).answerSaveFile(std::nullopt);
    form.SaveSelectedToTextClick();
    form.SaveSelectedToTextClick();
    const QList<test::Prompt> dialogs = prompter.prompts(test::PromptKind::SaveFile);
    ASSERT_EQ(dialogs.size(), 2);
    // The first dialog proposes no name; the second proposes the file name last saved, without its
    // folder.
    EXPECT_TRUE(dialogs[0].fileName.isEmpty());
    EXPECT_EQ(dialogs[1].fileName, QStringLiteral("areas.txt"));
    EXPECT_EQ(dialogs[0].caption, QStringLiteral("保存选择的记录到Execl文件"));
    // The saved file, decoded from GB, holds the same text as the clipboard; the cancelled second
    // save leaves it as the first one wrote it.
    EXPECT_EQ(text::decodeGb(fileBytes(first)), QApplication::clipboard()->text());
}

TEST_F(GridQueryFormTest, KeysSortByAColumnAndOpenTheDetailMenuToCopy)
{
    TGridQueryForm form;
    open(form, QStringLiteral("NM_007"));
    // The form is shown and made active so that key clicks reach the grid and its menus.
    form.show();
    QApplication::setActiveWindow(&form);
    QueryGrid& grid = *form.Grid();
    grid.setFocus();
    grid.setCurrentIndex(grid.model()->index(0, grid.visibleColumns().first()));
    const int first = grid.visibleColumns().first();

    // F3 offers the shown columns; choosing one sorts by it, choosing it again turns the order.
    for (const bool descending : {false, true}) {
        // Down then Return picks the first entry of the sort menu, which the test expects to be
        // the first visible column.
        QTest::keyClick(&grid, Qt::Key_F3);
        ASSERT_TRUE(grid.sortMenu()->isVisible());
        QTest::keyClick(grid.sortMenu(), Qt::Key_Down);
        QTest::keyClick(grid.sortMenu(), Qt::Key_Return);
        // Each choice sorts on that single column rather than adding it as a second key.
        ASSERT_EQ(grid.sortColumns().size(), 1);
        EXPECT_EQ(grid.sortColumns().first().column, first);
        EXPECT_EQ(grid.sortColumns().first().descending, descending);
    }

    // Shift+F10 (or the Menu key) opens the detail menu at the current row; its copy works.
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_F10, Qt::ShiftModifier}, std::pair{Qt::Key_Menu, Qt::NoModifier}}) {
        // pmDetail belongs to the form; hiding it after each key lets the next key open it afresh.
        QTest::keyClick(&grid, key, modifiers);
        EXPECT_TRUE(form.pmDetail->isVisible());
        form.pmDetail->hide();
    }
    QApplication::clipboard()->clear();
    // The current row is selected so the copy has exactly one row to write.
    grid.selectionModel()->select(grid.currentIndex(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(&grid, Qt::Key_Menu);
    for (int step = 0; step < 3; ++step) // 全部展开, 全部收缩, then past the disabled entries
        QTest::keyClick(form.pmDetail, Qt::Key_Down);
    QTest::keyClick(form.pmDetail, Qt::Key_Return);
    // The four parts are the headings, the empty line, the one selected row and the empty piece
    // after the final CR LF.
    EXPECT_EQ(QApplication::clipboard()->text().split(QStringLiteral("\r\n")).size(), 4);
}

TEST_F(GridQueryFormTest, ExportsWriteEveryRowWhateverIsSelected)
{
    TGridQueryForm form;
    open(form, QStringLiteral("NM_001"), QStringLiteral("SSGQ='副食区'"));
    const qint64 food = count(QStringLiteral("SELECT COUNT(*) FROM NM_001 WHERE SSGQ='副食区'"));
    // Only row 1 is selected, yet the page must still get every filtered row.
    select(*form.Grid(), {1});
    const QString page = outFolder.filePath(QStringLiteral("ExpGrid.htm"));
    prompter.answerSaveFile(page);
    form.SaveToHtmlClick();
    // The page has the food records plus one more row, the headings, and the dialog proposes
    // ExpGrid.htm.
    EXPECT_EQ(QString::fromUtf8(fileBytes(page)).count(QStringLiteral("<tr>")), food + 1);
    EXPECT_EQ(prompter.prompts(test::PromptKind::SaveFile).first().fileName, QStringLiteral("ExpGrid.htm"));
}

TEST_F(GridQueryFormTest, TheChosenEntryDecidesTheFormatWhateverTheNamesExtension)
{
    TGridQueryForm form;
    open(form, QStringLiteral("NM_007"));
    // Each case names an export entry by member pointer, the name typed into its save dialog, the
    // name expected on disk, and the bytes the file must begin with.
    struct Case
    {
        void (TGridQueryForm::*entry)();
        const char* typed;
        const char* written; // the name without one gets the entry's extension
        QByteArray opening;
    };
    // These are the expected openings, named for the format each entry writes.
    const QByteArray xml("<?xml"), html("<!DOCTYPE html"), biff4("\x09\x04", 2), zip("PK");
    // XML and HTML are written whatever the typed extension, and a name with none, such as "a",
    // gets .xml added. The Excel entry writes the biff4 opening for .txt but the zip opening for
    // .XLSX, even in capitals.
    for (const Case& c : {Case{&TGridQueryForm::SaveToXmlClick, "a.txt", "a.txt", xml},
                          Case{&TGridQueryForm::SaveToXmlClick, "a.dat", "a.dat", xml},
                          Case{&TGridQueryForm::SaveToXmlClick, "a", "a.xml", xml},
                          Case{&TGridQueryForm::SaveToHtmlClick, "b.xml", "b.xml", html},
                          Case{&TGridQueryForm::SaveToExcelClick, "c.txt", "c.txt", biff4},
                          Case{&TGridQueryForm::SaveToExcelClick, "c.XLSX", "c.XLSX", zip}}) {
        SCOPED_TRACE(c.typed);
        prompter.answerSaveFile(outFolder.filePath(QString::fromUtf8(c.typed)));
        (form.*c.entry)();
        // The file is looked up under the written name, so if the extension were not added there
        // would be nothing to read and the check would fail.
        EXPECT_TRUE(fileBytes(outFolder.filePath(QString::fromUtf8(c.written))).startsWith(c.opening));
    }
}

TEST_F(GridQueryFormTest, TooManyRowsForExcel4AreOfferedAsAWorkbook)
{
    // Adds 16400 stalls through a recursive count, so the set holds more rows than the 16384 that
    // the warning names.
    modules.UserADOConnection.execute(
        QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I+1 FROM N WHERE I<16400) "
                       "INSERT INTO NM_001 (SSGQ, TWBH, TWXH) SELECT '批量区', 'P' || I, 'P' || I FROM N"));
    TGridQueryForm form;
    open(form, QStringLiteral("NM_001"));
    const QString sheet = outFolder.filePath(QStringLiteral("ExpGrid.xls"));
    const QString book = outFolder.filePath(QStringLiteral("ExpGrid.xlsx"));
    // The script runs in order: the .xls name, Ok on the warning, then the .xlsx name for a second
    // save dialog.
    prompter.answerSaveFile(sheet).answer(test::Answer::Ok).answerSaveFile(book);
    form.SaveToExcelClick();
    EXPECT_TRUE(prompter.messages().first().contains(QStringLiteral("16384")));
    // The sheet is not written at all; only the workbook is.
    EXPECT_FALSE(QFile::exists(sheet));
    EXPECT_TRUE(QFile::exists(book));
}

TEST_F(GridQueryFormTest, CellsCutAtTheSpreadsheetLimitAreToldOnceWhenTheExportIsDone)
{
    // Every 副食区 stall gets a YZXM value of 300 characters, which the export has to cut.
    modules.UserADOConnection.execute(
        QStringLiteral("UPDATE NM_001 SET YZXM = %1 WHERE SSGQ='副食区'").arg(db::quoted(QString(300, u'长'))));
    const qint64 food = count(QStringLiteral("SELECT COUNT(*) FROM NM_001 WHERE SSGQ='副食区'"));
    TGridQueryForm form;
    open(form, QStringLiteral("NM_001"), QStringLiteral("SSGQ='副食区'"));
    prompter.answerSaveFile(outFolder.filePath(QStringLiteral("ExpGrid.xls"))).answer(test::Answer::Ok);

    form.SaveToExcelClick();

    // The cut cells are reported in a single message after the export, not one message per cell;
    // it counts food cells, one per row.
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages().first().contains(QStringLiteral("%1 个单元格").arg(food)))
        << prompter.messages().first().toStdString();
}

TEST_F(GridQueryFormTest, AnUnknownSetOrABadFilterIsAnErrorAndNoWindow)
{
    try {
        // An identifier the data dictionary lacks throws AppError naming it.
        ShowGridQuery(QStringLiteral("NO_SUCH_SET"), QString(), true);
        ADD_FAILURE() << "an unknown set was opened";
    } catch (const AppError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("数据字典中没有标识为“NO_SUCH_SET”的表！"));
    }
    // A filter the engine cannot parse also throws AppError.
    EXPECT_THROW(ShowGridQuery(QStringLiteral("NM_001"), QStringLiteral("SSGQ = = 1"), true), AppError);
    // No modal prompt was recorded, so neither call opened a window.
    EXPECT_TRUE(prompter.prompts(test::PromptKind::Modal).isEmpty());
}

TEST_F(GridQueryFormTest, TheColumnChooserHidesAndShowsColumns)
{
    TGridQueryForm form;
    open(form, QStringLiteral("NM_007"));
    QueryGrid& grid = *form.Grid();
    const int second = grid.visibleColumns().at(1);
    // Checking the menu item shows the chooser, and unchecking it below hides the chooser again.
    form.ColumnChooserItem->setChecked(true);
    EXPECT_TRUE(form.Chooser()->isVisible());
    // Dropping a column into the chooser moves it from the visible list to the hidden list.
    emit form.Chooser()->columnDroppedIn(second);
    EXPECT_FALSE(grid.visibleColumns().contains(second));
    EXPECT_TRUE(grid.hiddenColumns().contains(second));

    // Dropping the column back on the header at position 0 shows it again as the first visible
    // column.
    emit grid.columnHeader().columnDroppedIn(second, 0);
    EXPECT_EQ(grid.visibleColumns().first(), second);
    form.ColumnChooserItem->setChecked(false);
    EXPECT_FALSE(form.Chooser()->isVisible());
}
