/*
 * Checks BulkWriter, which inserts rows into a named table inside a transaction of its own, nested
 * in any the caller holds, and on a refused row either undoes everything or keeps the rows before
 * it. Rows come as value lists through post or straight from a reading statement through postRow;
 * finish returns the count written. The Fee table, made in SetUp, has a unique key, money, date
 * and memo columns.
 */
#include "StallTableFixture.h"

#include "platform/db/BulkWriter.h"
#include "platform/db/TableCursor.h"
#include "platform/error/AppError.h"
#include "platform/text/Currency.h"

#include <QPoint>

using namespace dorvex;
using namespace dorvex::db;

namespace {

// A quote, CJK text and a character outside the basic plane check that text survives intact.
const QString Remark = QStringLiteral("O'Brien 张三 \U0001F600");

class BulkWriterTest : public StallTableFixture
{
protected:
    void SetUp() override
    {
        StallTableFixture::SetUp();
        connection.execute(
            "CREATE TABLE Fee (FYBH VARCHAR(12) NOT NULL UNIQUE, JE MONEY, JFRQ DATE, BZ MEMO)");
    }

    // JE is row × 10001 units, the date row % 365 days after a base date, and every seventh row
    // has a null remark.
    static QVariantList feeRow(int row)
    {
        return {QStringLiteral("F%1").arg(row), QVariant::fromValue(Currency::fromUnits(row * 10001LL)),
                QDate(2005, 1, 1).addDays(row % 365), row % 7 == 0 ? QVariant() : QVariant(Remark)};
    }

    qint64 feeCount() { return scalar("SELECT COUNT(*) FROM Fee").toLongLong(); }
};

TEST_F(BulkWriterTest, ARefusedRowUndoesEverythingOrKeepsTheRowsBeforeItAsAsked)
{
    constexpr int Rows = 10000;
    // Row 6007 repeats row 1's key; the first policy keeps no rows, the second rows 1 to 6006.
    constexpr int Refused = 6007;
    const QList<std::pair<BulkFailure, qint64>> cases = {
        {BulkFailure::RollBackAll, 0},
        {BulkFailure::KeepRowsBefore, Refused - 1},
    };
    for (const auto& [policy, kept] : cases) {
        SCOPED_TRACE(int(policy));
        connection.execute("DELETE FROM Fee");
        BulkWriter writer(connection, "Fee", {"FYBH", "JE", "JFRQ", "BZ"}, policy);
        // The refusal may surface at post or at finish, so both sit inside the try.
        try {
            for (int row = 1; row <= Rows; ++row)
                writer.post(row == Refused ? feeRow(1) : feeRow(row));
            writer.finish();
            FAIL() << "a duplicate key was written";
        } catch (const AppError& error) {
            EXPECT_TRUE(error.message().contains("Fee")) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QString::number(Refused))) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains("UNIQUE")) << error.message().toStdString();
        }
        EXPECT_FALSE(writer.isOpen());
        EXPECT_THROW(writer.post(feeRow(Rows + 1)), AppError);
        EXPECT_FALSE(connection.inTransaction());
        EXPECT_EQ(feeCount(), kept);
        // F6006 as the largest F600_ key shows that no row after the refused one was written.
        EXPECT_EQ(scalar("SELECT MAX(FYBH) FROM Fee WHERE FYBH LIKE 'F600_'").toString(),
                  kept ? "F6006" : QString());
    }
}

TEST_F(BulkWriterTest, RowsArriveAsDataSetsWouldHaveWrittenThem)
{
    {
        BulkWriter writer(connection, "Fee", {"FYBH", "JE", "JFRQ", "BZ"}, BulkFailure::RollBackAll);
        for (int row = 1; row <= 3; ++row)
            writer.post(feeRow(row));
        EXPECT_EQ(writer.finish(), 3);
    }
    {
        // Copied from a reading statement, value by value as the engine holds them.
        BulkWriter writer(connection, "Fee", {"FYBH", "JE", "JFRQ"}, BulkFailure::RollBackAll);
        auto source = connection.prepare("SELECT TWBH, ZJ * 2, QSRQ FROM Stall WHERE ZJ > 200 ORDER BY TWBH");
        while (source->step())
            writer.postRow(*source);
        EXPECT_EQ(writer.finish(), 3);
    }
    {
        // Destroyed without finish, so its row is dropped.
        BulkWriter unfinished(connection, "Fee", {"FYBH"}, BulkFailure::KeepRowsBefore);
        unfinished.post({"lost"});
    }
    EXPECT_EQ(feeCount(), 6) << "a writer that was not finished leaves nothing";
    {
        // A value no column can hold stops the write at once, after the rows before it.
        BulkWriter writer(connection, "Fee", {"FYBH", "JE"}, BulkFailure::KeepRowsBefore);
        writer.post({"K1", 1});
        // A QPoint fits no column; post throws at once, and K1 before it is kept.
        EXPECT_THROW(writer.post({"K2", QVariant::fromValue(QPoint(1, 2))}), AppError);
    }
    EXPECT_EQ(scalar("SELECT group_concat(FYBH) FROM Fee WHERE FYBH LIKE 'K%'").toString(), "K1");

    TableCursor fees;
    fees.setConnection(&connection);
    fees.setTableName("Fee");
    fees.setSortFields("FYBH");
    fees.open();
    EXPECT_EQ(column(fees, "FYBH"), QStringList({"A1", "A2", "B1", "F1", "F2", "F3", "K1"}));
    ASSERT_TRUE(fees.locate("FYBH", {"F3"}));
    // F3 holds 3 × 10001 = 30003 units, dated three days after the base date.
    EXPECT_EQ(fees.fieldByName("JE")->asCurrency(), Currency::fromUnits(30003));
    EXPECT_EQ(fees.fieldByName("JFRQ")->asDate(), QDate(2005, 1, 4));
    EXPECT_EQ(fees.fieldByName("BZ")->asString(), Remark);
    ASSERT_TRUE(fees.locate("FYBH", {"A2"}));
    EXPECT_EQ(fees.fieldByName("JE")->asCurrency(), Currency::fromUnits(5010000));
    EXPECT_EQ(fees.fieldByName("JFRQ")->asDate(), QDate(2005, 4, 1));

    // An unknown table fails at construction and leaves no transaction open.
    EXPECT_THROW(BulkWriter(connection, "Nope", {"A"}, BulkFailure::RollBackAll), AppError);
    EXPECT_FALSE(connection.inTransaction());
}

TEST_F(BulkWriterTest, InsideACallersTransactionOnlyTheWriteIsUndone)
{
    Transaction outer(connection);
    connection.execute("INSERT INTO Fee (FYBH) VALUES ('kept')");
    {
        BulkWriter writer(connection, "Fee", {"FYBH"}, BulkFailure::RollBackAll);
        writer.post({"undone"});
        // A null key breaks NOT NULL; the failure shows at finish and undoes only the writer's
        // rows, leaving the outer transaction and its row.
        writer.post({QVariant()});
        EXPECT_THROW(writer.finish(), AppError);
    }
    EXPECT_TRUE(connection.inTransaction());
    outer.commit();
    EXPECT_EQ(scalar("SELECT group_concat(FYBH) FROM Fee").toString(), "kept");
}

} // namespace
