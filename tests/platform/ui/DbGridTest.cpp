/*
 * Tests DbGrid over the stall table through its model. Headers come from field display labels,
 * cells from formatted field text, columns from field visibility, and the current row tracks the
 * set's cursor in both directions. StallGrid sets up the fields before binding the grid, then
 * shows it at a fixed size so that column widths, visual rects and clicks can be measured. Other
 * tests cover editing through setData and an in-cell editor, the row indicator, multi-selection,
 * filters, reopening, and a query read in the background that grows the row count while the grid
 * keeps its scroll position and selection.
 */
#include "platform/ui/DbGrid.h"
#include "StallTable.h"
#include "platform/db/Field.h"
#include "platform/db/QueryCursor.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/EnterAsTab.h"
#include "support/ScriptedPrompter.h"
#include "support/Typing.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

using namespace dorvex;
using namespace dorvex::test;
using State = db::DataSet::State;

namespace {

struct StallGrid : StallTable
{
    ui::DbGrid grid;

    StallGrid()
    {
        // Labels, the format and visibility are set on the set's field objects, not on the grid,
        // so a close and reopen replaces them, as the reopen test shows.
        stalls.fieldByName(QStringLiteral("TWBH"))->setDisplayLabel(QStringLiteral("摊位编号"));
        stalls.fieldByName(QStringLiteral("YZXM"))->setDisplayLabel(QStringLiteral("业主姓名"));
        stalls.fieldByName(QStringLiteral("ZJ"))->setDisplayFormat(QStringLiteral("#,##0.00"));
        // Hiding SSGQ and BZ leaves five of the seven columns: TWBH, YZXM, MJ, ZJ and SFZY.
        stalls.fieldByName(QStringLiteral("SSGQ"))->setVisible(false);
        stalls.fieldByName(QStringLiteral("BZ"))->setVisible(false);
        grid.setDataSource(&source);
        grid.resize(600, 300);
        grid.show();
    }

    // Reads the display text through the model, the same path the view uses to paint.
    QString cell(int row, int column) const { return grid.model()->index(row, column).data().toString(); }
    QStringList headers() const
    {
        QStringList result;
        for (int column = 0; column < grid.model()->columnCount(); ++column)
            result << grid.model()->headerData(column, Qt::Horizontal).toString();
        return result;
    }
    // Returns a point in viewport coordinates, which is where the mouse clicks below are sent.
    QPoint cellCentre(int row, int column) const
    {
        return grid.visualRect(grid.model()->index(row, column)).center();
    }
};

} // namespace

TEST(DbGrid, ShowsCaptionsOfVisibleFieldsWithFormatsAndNumbersRight)
{
    StallGrid g;

    EXPECT_EQ(g.headers(),
              (QStringList{QStringLiteral("摊位编号"), QStringLiteral("业主姓名"), "MJ", "ZJ", "SFZY"}));
    ASSERT_EQ(g.grid.model()->rowCount(), 5);
    // 1300 formatted with #,##0.00 gives 1,300.00.
    EXPECT_EQ(g.cell(0, 3), QStringLiteral("1,300.00"));
    EXPECT_EQ(g.cell(1, 1), QStringLiteral("O'Brien"));
    // The fourth record's YZXM is shown as an empty string.
    EXPECT_EQ(g.cell(3, 1), QString());
    const auto alignment = [&g](int column) {
        // Only the horizontal bits are compared, because the role may also carry vertical
        // alignment.
        return Qt::Alignment(g.grid.model()->index(0, column).data(Qt::TextAlignmentRole).toInt()) &
               Qt::AlignHorizontal_Mask;
    };
    // Column 2 is the numeric MJ and is right-aligned; column 1 is the text field YZXM and is
    // left-aligned.
    EXPECT_EQ(alignment(2), Qt::AlignRight);
    EXPECT_EQ(alignment(1), Qt::AlignLeft);
    // Yes and no in words a clerk reads.
    EXPECT_EQ(g.cell(0, 4), QStringLiteral("是"));
    // The second record's SFZY is false, so it shows the other word.
    EXPECT_EQ(g.cell(1, 4), QStringLiteral("否"));
}

TEST(DbGrid, ColumnsFitWhatTheyHoldWithinTheScreen)
{
    StallGrid g;
    const QString longName = QString(300, QChar(u'商'));
    // The row is changed through the connection, behind the set, so the set is closed and reopened
    // to read it again.
    g.connection.execute(QStringLiteral("UPDATE Stall SET YZXM = ? WHERE TWBH = 'C1'"), {longName});
    g.stalls.close();
    g.stalls.setTableName(QStringLiteral("Stall"));
    g.stalls.open();
    const QFontMetrics metrics = g.grid.fontMetrics();
    // The caption is wider than the values "A1", ... and the column shows it whole.
    EXPECT_GE(g.grid.columnWidth(0), metrics.horizontalAdvance(QStringLiteral("TWBH")));
    const int screenWidth = g.grid.screen()->availableGeometry().width();
    // Even a 300-character name does not make YZXM wider than half the available screen, but it
    // still ends up wider than the TWBH column.
    EXPECT_LE(g.grid.columnWidth(1), screenWidth / 2);
    EXPECT_GT(g.grid.columnWidth(1), g.grid.columnWidth(0));
}

TEST(DbGrid, TheRowIndicatorKeepsItsWidthAndANewRowIsScrolledFullyIntoView)
{
    StallGrid g;
    g.grid.setRowIndicator(true);
    g.grid.resize(400, 120);
    // 5 stalls plus these 20 give 25 records, so the appended record becomes row index 25, too far
    // down for a 120-pixel-high grid.
    for (int k = 0; k < 20; ++k)
        g.connection.execute(QStringLiteral("INSERT INTO Stall (TWBH) VALUES (?)"),
                             {QStringLiteral("D%1").arg(k)});
    g.stalls.close();
    g.stalls.open();
    const int browsing = g.grid.verticalHeader()->width();
    g.stalls.edit();
    // Lets any queued header relayout run before the width is measured again.
    QCoreApplication::processEvents();
    EXPECT_EQ(g.grid.verticalHeader()->width(), browsing);
    g.stalls.cancel();

    g.stalls.append();
    // An appended row must not widen the vertical header either.
    EXPECT_EQ(g.grid.verticalHeader()->width(), browsing);
    // Polled because the scroll that brings the new row into view may only happen later in the
    // event loop.
    ASSERT_TRUE(QTest::qWaitFor([&g] {
        const QRect row = g.grid.visualRect(g.grid.currentIndex());
        return g.grid.currentIndex().row() == 25 && g.grid.viewport()->rect().contains(row);
    }));
}

TEST(DbGrid, TheCurrentRowFollowsTheCursorAndClickingARowMovesIt)
{
    StallGrid g;
    EXPECT_EQ(g.grid.currentIndex().row(), 0);

    // recNo is 1-based and rows are 0-based, so record 3 is row 2, and a click on row 4 makes
    // record 5, C1, current.
    g.stalls.setRecNo(3);
    EXPECT_EQ(g.grid.currentIndex().row(), 2);

    QTest::mouseClick(g.grid.viewport(), Qt::LeftButton, {}, g.cellCentre(4, 1));
    EXPECT_EQ(g.stalls.recNo(), 5);
    EXPECT_EQ(g.stalls.fieldByName(QStringLiteral("TWBH"))->asString(), QStringLiteral("C1"));
}

// EnterAsTab on the window turns Return into a move to the next cell while in the grid. Ctrl+Tab
// and Ctrl+Shift+Tab also move between cells, and plain Tab and Shift+Tab leave the grid for the
// next or previous widget.
TEST(DbGrid, TabLeavesTheGridWhileCtrlTabAndEnterMoveFromCellToCell)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QLineEdit(&window);
    StallGrid g;
    // Reparented into the window so the grid sits in the window's focus chain between the two line
    // edits.
    g.grid.setParent(&window);
    auto* after = new QLineEdit(&window);
    layout->addWidget(before);
    layout->addWidget(&g.grid);
    layout->addWidget(after);
    ui::EnterAsTab enterAsTab(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    g.grid.setFocus();
    g.grid.setCurrentIndex(g.grid.model()->index(0, 0));

    QTest::keyClick(&g.grid, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(g.grid.currentIndex(), g.grid.model()->index(0, 1));
    QTest::keyClick(&g.grid, Qt::Key_Return);
    EXPECT_EQ(g.grid.currentIndex(), g.grid.model()->index(0, 2));
    QTest::keyClick(&g.grid, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(g.grid.currentIndex(), g.grid.model()->index(0, 1));
    EXPECT_EQ(QApplication::focusWidget(), &g.grid);

    QTest::keyClick(&g.grid, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    g.grid.setFocus();
    QTest::keyClick(&g.grid, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), before);
    g.grid.setParent(nullptr); // the grid belongs to the fixture
}

// Reading every cell and painting must read rows without moving the cursor, so afterScroll never
// fires and recNo stays 2.
TEST(DbGrid, ReadingRowsDoesNotMoveTheCursorOrFireScrollEvents)
{
    StallGrid g;
    g.stalls.setRecNo(2);
    int scrolls = 0;
    // Counts every afterScroll call that happens after the cursor was placed on record 2.
    g.stalls.afterScroll = [&scrolls](db::DataSet&) { ++scrolls; };

    for (int row = 0; row < 5; ++row)
        g.cell(row, 0);
    g.grid.repaint();

    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(g.stalls.recNo(), 2);
}

TEST(DbGrid, RowIndicatorShowsTheStateOfTheCurrentRow)
{
    StallGrid g;
    g.grid.setRowIndicator(true);
    const auto indicator = [&g](int row) { return g.grid.model()->headerData(row, Qt::Vertical).toString(); };
    EXPECT_TRUE(g.grid.verticalHeader()->isVisible());
    // In Browse the current row shows an arrow, and other rows show nothing.
    EXPECT_EQ(indicator(0), QStringLiteral("▶"));
    EXPECT_EQ(indicator(1), QString());

    // Setting a field value directly puts the set into Edit, and the indicator changes to I.
    g.stalls.fieldByName(QStringLiteral("YZXM"))->setValue(QStringLiteral("赵六"));
    EXPECT_EQ(indicator(0), QStringLiteral("I"));
    EXPECT_EQ(g.cell(0, 1), QStringLiteral("赵六")) << "the edited row shows what was typed";
    g.stalls.cancel();

    g.stalls.setRecNo(2);
    // Insert puts the new record before record 2, at row 1, so there are 6 rows and A2 moves down
    // to row 2.
    g.stalls.insert();
    EXPECT_EQ(g.grid.model()->rowCount(), 6);
    EXPECT_EQ(indicator(1), QStringLiteral("*"));
    EXPECT_EQ(g.cell(2, 0), QStringLiteral("A2")) << "the rows after the new record move down";
}

TEST(DbGrid, AnEditableGridPostsATypedValue)
{
    StallGrid g;
    // Grids start read-only, as the flags test shows, so editing has to be switched on.
    g.grid.setReadOnly(false);

    const QModelIndex owner = g.grid.model()->index(2, 1);
    g.grid.setCurrentIndex(owner);
    g.grid.edit(owner);
    // The in-cell editor is a QLineEdit that the view creates inside its viewport.
    auto* editor = g.grid.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    test::typeText(editor, QStringLiteral("欧'布赖恩"));
    EXPECT_EQ(g.stalls.state(), State::Edit) << "typing into a cell edits the record";
    g.stalls.post();

    EXPECT_EQ(g.stalls.state(), State::Browse);
    // Row 2 is record 3, whose TWBH is B1.
    EXPECT_EQ(g.stored(QStringLiteral("YZXM"), QStringLiteral("B1")), QStringLiteral("欧'布赖恩"));
    EXPECT_EQ(g.cell(2, 1), QStringLiteral("欧'布赖恩"));
}

TEST(DbGrid, AValueTheFieldRefusesIsShownAndChangesNothing)
{
    StallGrid g;
    g.grid.setReadOnly(false);
    ScriptedPrompter prompter;
    // Queues the answer for the error message the refused value brings up.
    prompter.answer(Answer::Ok);

    // Column 2 is the numeric MJ, so setData refuses the text, returns false and leaves the set in
    // Browse.
    EXPECT_FALSE(g.grid.model()->setData(g.grid.model()->index(0, 2), QStringLiteral("十二")));
    // Polled because the message may be shown later from the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&prompter] { return !prompter.messages().isEmpty(); }));

    ASSERT_EQ(prompter.messages().size(), 1);
    // The message names the field, MJ.
    EXPECT_TRUE(prompter.messages().front().contains(QStringLiteral("MJ")))
        << prompter.messages().front().toStdString();
    EXPECT_EQ(g.stalls.state(), State::Browse);
    EXPECT_EQ(g.cell(0, 2), QStringLiteral("12.5"));
}

TEST(DbGrid, ReadOnlyGridsAndReadOnlyFieldsCannotBeEdited)
{
    StallGrid g;
    EXPECT_FALSE(g.grid.model()->flags(g.grid.model()->index(0, 1)) & Qt::ItemIsEditable);
    g.grid.setReadOnly(false);
    EXPECT_TRUE(g.grid.model()->flags(g.grid.model()->index(0, 1)) & Qt::ItemIsEditable);
    g.stalls.fieldByName(QStringLiteral("YZXM"))->setReadOnly(true);
    // A read-only field blocks editing in its column even when the grid itself is editable.
    EXPECT_FALSE(g.grid.model()->flags(g.grid.model()->index(0, 1)) & Qt::ItemIsEditable);
}

TEST(DbGrid, SelectsSeveralRowsAndKeepsThemWhileTheCursorMoves)
{
    StallGrid g;
    g.grid.setMultiSelect(true);
    QTest::mouseClick(g.grid.viewport(), Qt::LeftButton, {}, g.cellCentre(1, 0));
    // Ctrl adds row 3 to the selection without dropping row 1, and the clicked row makes record 4
    // current.
    QTest::mouseClick(g.grid.viewport(), Qt::LeftButton, Qt::ControlModifier, g.cellCentre(3, 0));

    EXPECT_EQ(g.grid.selectedRows(), (QList<int>{1, 3}));
    EXPECT_EQ(g.stalls.recNo(), 4);
    g.stalls.first();
    // Moving the cursor does not change the selection.
    EXPECT_EQ(g.grid.selectedRows(), (QList<int>{1, 3}));
}

TEST(DbGrid, FollowsAFilterAndAReopen)
{
    StallGrid g;
    g.stalls.setFilterText(QStringLiteral("SSGQ = '02'"));
    g.stalls.setFiltered(true);
    // Only two stalls have SSGQ '02', and the second is B2.
    EXPECT_EQ(g.grid.model()->rowCount(), 2);
    EXPECT_EQ(g.cell(1, 0), QStringLiteral("B2"));

    g.stalls.close();
    // A closed set gives the model no rows and no columns.
    EXPECT_EQ(g.grid.model()->rowCount(), 0);
    EXPECT_EQ(g.grid.model()->columnCount(), 0);
    g.stalls.open();
    // The new fields no longer have the earlier hiding of SSGQ and BZ, so all 7 columns come back.
    EXPECT_EQ(g.grid.model()->columnCount(), 7) << "a reopened set has fresh fields, all visible";
}

TEST(DbGrid, RowsReadInTheBackgroundGrowTheGridAndKeepItsPlaceAndSelection)
{
    StallTable table;
    {
        // The 3000 inserts are committed together, giving 5 + 3000 = 3005 rows.
        db::Transaction transaction(table.connection);
        for (int i = 0; i < 3000; ++i)
            table.connection.execute(QStringLiteral("INSERT INTO Stall (TWBH) VALUES (?)"),
                                     {QStringLiteral("N%1").arg(i)});
        transaction.commit();
    }
    db::QueryCursor query;
    query.setConnection(&table.connection);
    query.setReadInBackground(true);
    query.setSql(QStringLiteral("SELECT TWBH FROM Stall"));
    db::DataSource source;
    source.setDataSet(&query);
    ui::DbGrid grid;
    // Multi-select is set before binding, so the selection asserted below is kept by a
    // multi-select grid.
    grid.setMultiSelect(true);
    grid.setDataSource(&source);
    grid.resize(400, 300);
    grid.show();
    // Opened after the grid is bound and shown, so the grid sees the first batch and every later
    // one.
    query.open();
    const int first = grid.model()->rowCount();
    EXPECT_EQ(first, query.rowsRead());
    // If the whole result were read before this point, the test would not exercise background
    // growth, so it stops here.
    ASSERT_LT(first, 3005);

    query.setRecNo(4);
    // Selecting row 6 also makes it current, which moves the cursor from record 4 to record 7, the
    // value checked at the end.
    grid.selectRow(6);
    grid.verticalScrollBar()->setValue(3);
    while (!query.isReadComplete())
        QCoreApplication::processEvents();
    // One more pass so that events queued by the final read are handled before the checks.
    QCoreApplication::processEvents();

    EXPECT_EQ(grid.model()->rowCount(), 3005);
    EXPECT_EQ(grid.model()->index(3004, 0).data().toString(), QStringLiteral("N2999"));
    EXPECT_EQ(grid.verticalScrollBar()->value(), 3);
    EXPECT_EQ(grid.currentIndex().row(), 6);
    EXPECT_EQ(grid.selectedRows(), QList<int>{6});
    EXPECT_EQ(query.recNo(), 7);
}
