/*
 * Exercises reading a query result in the background: the fixture replaces the Stall rows with
 * 3000 numbered ones, TWBH being S plus the number and XH the number itself. Opening gives a first
 * batch at once and the event loop appends the rest. Anything that needs the whole result, a write
 * through the same connection, or a computed column makes the read finish first, and closing stops
 * it.
 */
#include "StallTableFixture.h"

#include "platform/db/QueryCursor.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <functional>

using namespace dorvex;
using namespace dorvex::db;

namespace {

constexpr int Rows = 3000;

// A query over a few thousand numbered rows, read in the background.
class BackgroundReadTest : public StallTableFixture
{
protected:
    void SetUp() override
    {
        StallTableFixture::SetUp();
        // Clears the fixture's own rows so that XH equals the 1-based row position.
        connection.execute("DELETE FROM Stall");
        Transaction transaction(connection);
        for (int i = 1; i <= Rows; ++i)
            connection.execute("INSERT INTO Stall (TWBH, XH) VALUES (?, ?)", {QString("S%1").arg(i), i});
        transaction.commit();
        query.setConnection(&connection);
        query.setReadInBackground(true);
    }

    void open(const QString& sql = "SELECT TWBH, XH FROM Stall")
    {
        query.setSql(sql);
        query.open();
    }

    void readToTheEnd()
    {
        // The turn limit keeps a stuck read from hanging the test; the caller's isReadComplete
        // check then fails.
        for (int turn = 0; turn < 10'000 && !query.isReadComplete(); ++turn)
            QCoreApplication::processEvents();
    }

    QueryCursor query;
};

TEST_F(BackgroundReadTest, TheFirstRowsComeAtOnceAndTheRestWhileTheEventLoopRuns)
{
    QSignalSpy appended(&query, &DataSet::rowsAppended);
    open();
    EXPECT_FALSE(query.isReadComplete());
    EXPECT_GT(query.rowsRead(), 0);
    EXPECT_LT(query.rowsRead(), Rows);
    EXPECT_FALSE(query.isEmpty());
    EXPECT_EQ(query.fieldByName("TWBH")->asString(), "S1");

    readToTheEnd();
    EXPECT_TRUE(query.isReadComplete());
    EXPECT_EQ(query.rowsRead(), Rows);
    EXPECT_FALSE(appended.isEmpty());
    // Column 1 is XH, so the last row holds 3000.
    EXPECT_EQ(query.valueAt(Rows - 1, 1).toInt(), Rows);
    EXPECT_EQ(query.recordCount(), Rows);
}

// Whatever needs every row reads the rest first, and gives what a whole read gives.
TEST_F(BackgroundReadTest, WhatNeedsEveryRowReadsTheRestFirst)
{
    // Each act must finish the read by itself; locate shows recNo is 1-based. After each case the
    // cursor is closed and filter and sort reset, so the next open starts partial again.
    const struct
    {
        const char* what;
        std::function<void(QueryCursor&)> act;
        std::function<void(QueryCursor&)> check;
    } cases[] = {
        {"record count", [](QueryCursor& q) { EXPECT_EQ(q.recordCount(), Rows); },
         [](QueryCursor& q) { EXPECT_EQ(q.rowsRead(), Rows); }},
        {"last row", [](QueryCursor& q) { q.last(); },
         [](QueryCursor& q) {
             EXPECT_EQ(q.fieldByName("XH")->asInteger(), Rows);
             EXPECT_TRUE(q.eof());
         }},
        {"sort", [](QueryCursor& q) { q.setSortFields("XH DESC"); },
         [](QueryCursor& q) { EXPECT_EQ(q.valueAt(0, 1).toInt(), Rows); }},
        {"filter",
         [](QueryCursor& q) {
             // XH 2991 to 3000 pass, so 10 rows remain.
             q.setFilterText("XH > 2990");
             q.setFiltered(true);
         },
         [](QueryCursor& q) { EXPECT_EQ(q.rowsRead(), 10); }},
        {"locate", [](QueryCursor& q) { EXPECT_TRUE(q.locate("TWBH", {"S2999"})); },
         [](QueryCursor& q) { EXPECT_EQ(q.recNo(), 2999); }},
        {"refresh", [](QueryCursor& q) { q.refresh(); },
         [](QueryCursor& q) { EXPECT_EQ(q.rowsRead(), Rows); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        ASSERT_FALSE(query.isReadComplete());
        c.act(query);
        EXPECT_TRUE(query.isReadComplete());
        c.check(query);
        query.close();
        query.setFiltered(false);
        query.setSortFields({});
    }
}

TEST_F(BackgroundReadTest, MovingPastTheRowsReadReadsOnAndStopsAtTheTrueEnd)
{
    open();
    const int first = query.rowsRead();
    // Moving ten rows past the first batch reads only that far; XH there equals the position.
    query.setRecNo(first + 10);
    EXPECT_EQ(query.fieldByName("XH")->asInteger(), first + 10);
    EXPECT_FALSE(query.isReadComplete()) << "moving a little reads a little";
    // moveBy returns the rows actually moved, stopping at the last row: 3000 - first - 10.
    EXPECT_EQ(query.moveBy(Rows * 2), Rows - first - 10);
    EXPECT_TRUE(query.eof());
    EXPECT_EQ(query.fieldByName("XH")->asInteger(), Rows);
    // Index 3000 is past the end and yields a null value.
    EXPECT_EQ(query.valueAt(Rows, 0), QVariant());
}

// The data set holds the result as it was when it opened, as a whole read would.
TEST_F(BackgroundReadTest, AWriteThroughTheSameConnectionWaitsUntilTheRestIsRead)
{
    open();
    ASSERT_FALSE(query.isReadComplete());
    // The update waits for the read to finish, so the data set keeps every row and value it had on
    // opening despite the update and delete.
    connection.execute("UPDATE Stall SET XH = -XH WHERE XH > 2000");
    connection.execute("DELETE FROM Stall WHERE XH < 0");
    EXPECT_TRUE(query.isReadComplete());
    ASSERT_EQ(query.recordCount(), Rows);
    EXPECT_EQ(query.valueAt(Rows - 1, 1).toInt(), Rows);

    query.close();
    open();
    connection.beginTransaction();
    EXPECT_TRUE(query.isReadComplete()) << "a transaction begins only once the result is read";
    connection.rollback();
}

TEST_F(BackgroundReadTest, ClosingStopsTheReadingAndComputedColumnsAreReadWhole)
{
    QSignalSpy appended(&query, &DataSet::rowsAppended);
    open();
    query.close();
    for (int turn = 0; turn < 10; ++turn)
        QCoreApplication::processEvents();
    EXPECT_TRUE(appended.isEmpty());
    EXPECT_EQ(query.rowsRead(), 0);

    // A computed column takes its kind from every value: here text after two thousand numbers.
    open("SELECT CASE WHEN XH > 2000 THEN 'x' ELSE XH END AS V FROM Stall");
    // CASE gives numbers up to XH 2000 and text after, so the kind is known only from every value
    // and the open reads the whole result.
    EXPECT_TRUE(query.isReadComplete());
    EXPECT_EQ(query.fieldByName("V")->kind(), FieldKind::String);
}

} // namespace
