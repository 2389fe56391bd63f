/*
 * Checks optimistic concurrency: a post or delete through a table cursor re-checks the row as it
 * was read. When another connection has changed or deleted that row, the write throws a
 * ConflictError whose message names the table, the row and what happened; the error keeps our edit
 * and can reload the row. A keyed table matches rows by primary key and compares only the saved
 * columns on post. A table without a key matches by rowid and compares the whole row. It also
 * checks that a reused rowid is not taken for the old row, that NULLs match as NULL, and that a
 * NUL in text is refused before anything is written.
 */
#include "StallTableFixture.h"

#include "platform/db/TableCursor.h"
#include "platform/error/ConflictError.h"

#include <optional>

using namespace dorvex;
using namespace dorvex::db;

namespace {

// Two clerks on one database file: ours edits through a data set, the other writes through a
// connection of its own. Stall has no key; KeyedStall holds the same rows keyed by area and number.
class SecondClerkTest : public StallTableFixture
{
protected:
    void SetUp() override
    {
        StallTableFixture::SetUp();
        connection.execute("CREATE TABLE KeyedStall (SSGQ VARCHAR(4), TWBH VARCHAR(10), YZXM VARCHAR(20), "
                           "MJ FLOAT, PRIMARY KEY (SSGQ, TWBH))");
        connection.execute("INSERT INTO KeyedStall SELECT SSGQ, TWBH, YZXM, MJ FROM Stall");
        // The other clerk opens a second connection to the same database, so its writes come from
        // outside our data sets.
        other.setConnectionString(connection.connectionString());
        other.open();
    }

    // A data set of the table on our connection, on the row of that stall number.
    std::unique_ptr<TableCursor> openAt(const QString& table, const QString& number)
    {
        auto cursor = std::make_unique<TableCursor>();
        cursor->setConnection(&connection);
        cursor->setTableName(table);
        cursor->open();
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a helper that returns a value;
        // a missed locate still fails the test.
        EXPECT_TRUE(cursor->locate("TWBH", {number})) << number.toStdString();
        return cursor;
    }

    Connection other;
};

enum class Action { Save, Delete };

TEST_F(SecondClerkTest, AWriteOverARowChangedOrDeletedMeanwhileIsAConflictThatKeepsTheEditAndCanReload)
{
    const struct
    {
        const char* table;
        const char* number;
        const char* otherSql; // %1 the table, %2 the number
        Action action;
        const char* says; // nullptr: ours is saved
        const char* otherName; // the owner the row shows after a reload; nullptr: the row is gone
    } cases[] = {
        {"Stall", "A1", "UPDATE %1 SET YZXM='其他' WHERE TWBH='%2'", Action::Save,
         "Stall A1 已被其他用户修改，您的修改没有保存", "其他"},
        {"KeyedStall", "A1", "UPDATE %1 SET YZXM='其他' WHERE TWBH='%2'", Action::Save,
         "KeyedStall 01 A1 已被其他用户修改", "其他"},
        {"Stall", "A2", "DELETE FROM %1 WHERE TWBH='%2'", Action::Save, "Stall A2 已被其他用户删除", nullptr},
        {"KeyedStall", "A2", "DELETE FROM %1 WHERE TWBH='%2'", Action::Save, "KeyedStall 01 A2 已被其他用户删除",
         nullptr},
        // With a key only the columns being saved must be as read; without one the row id says too
        // little, and the whole row must be.
        {"KeyedStall", "B1", "UPDATE %1 SET MJ=1 WHERE TWBH='%2'", Action::Save, nullptr, nullptr},
        {"Stall", "B1", "UPDATE %1 SET MJ=1 WHERE TWBH='%2'", Action::Save, "Stall B1 已被其他用户修改", "李四"},
        {"Stall", "C1", "UPDATE %1 SET YZXM='其他' WHERE TWBH='%2'", Action::Delete,
         "Stall C1 已被其他用户修改，没有删除", "其他"},
        {"KeyedStall", "C1", "UPDATE %1 SET MJ=1 WHERE TWBH='%2'", Action::Delete,
         "KeyedStall 03 C1 已被其他用户修改，没有删除", "obrien"},
        {"KeyedStall", "C1", "DELETE FROM %1 WHERE TWBH='%2'", Action::Delete, "KeyedStall 03 C1 已被其他用户删除",
         nullptr},
    };
    // Each case on a row of its own, or one the cases before left as they found it.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.otherSql);
        auto mine = openAt(c.table, c.number);
        other.execute(QString(c.otherSql).arg(c.table, c.number));

        // The error is copied out of the catch so reload can be called after the handler ends.
        std::optional<ConflictError> conflict;
        try {
            if (c.action == Action::Save) {
                mine->fieldByName("YZXM")->setValue("我的");
                mine->post();
            } else {
                mine->deleteRecord();
            }
        } catch (const ConflictError& error) {
            conflict = error;
        }
        if (c.says == nullptr) {
            ASSERT_FALSE(conflict) << conflict->message().toStdString();
            // Keyed B1: ours wrote YZXM and theirs MJ=1, and both survive because only the saved
            // column is checked.
            EXPECT_EQ(scalar(QString("SELECT YZXM || '/' || MJ FROM %1 WHERE TWBH=?").arg(c.table), {c.number}),
                      "我的/1.0")
                << "ours saved, theirs kept";
            // After a successful post the cursor re-reads the row, so it shows the other clerk's
            // MJ of 1.
            EXPECT_EQ(mine->fieldByName("MJ")->asFloat(), 1.0) << "the saved row is read back as stored";
            continue;
        }
        ASSERT_TRUE(conflict) << "the write went through";
        // Only the message's opening is checked; keyed rows list their key values, such as 01 A1,
        // after the table name.
        EXPECT_TRUE(conflict->message().startsWith(c.says)) << conflict->message().toStdString();
        if (c.action == Action::Save) {
            // A refused post leaves the cursor in Edit with the typed value, so the user can retry
            // or reload.
            EXPECT_EQ(mine->state(), DataSet::State::Edit);
            EXPECT_EQ(mine->fieldByName("YZXM")->asString(), "我的") << "the typed value is kept";
        }
        // Counted before reload to show whether reload drops the row or keeps the count.
        const int rows = mine->recordCount();
        ASSERT_TRUE(conflict->canReload());
        // reload ends the edit and re-reads the data set with the other clerk's changes.
        conflict->reload();
        EXPECT_EQ(mine->state(), DataSet::State::Browse);
        if (c.otherName) {
            EXPECT_EQ(mine->fieldByName("TWBH")->asString(), c.number);
            EXPECT_EQ(mine->fieldByName("YZXM")->asString(), c.otherName) << "the other clerk's values";
            EXPECT_EQ(mine->recordCount(), rows);
        } else {
            EXPECT_EQ(mine->recordCount(), rows - 1) << "the row deleted meanwhile is gone from the data set";
            EXPECT_FALSE(mine->locate("TWBH", {c.number}));
        }
    }
}

// Deleting C1 and inserting D1 gives D1 the old rowid of C1; the stale edit and delete must both
// be refused and leave D1 untouched, so the check cannot rest on the rowid alone.
TEST_F(SecondClerkTest, AStaleRowNeverReachesTheNewerRowThatReusedItsRowid)
{
    auto mine = openAt("Stall", "C1");
    const QVariant rowid = scalar("SELECT rowid FROM Stall WHERE TWBH='C1'");
    other.execute("DELETE FROM Stall WHERE TWBH='C1'");
    other.execute("INSERT INTO Stall (TWBH, YZXM, SSGQ) VALUES ('D1', '新户', '03')");
    ASSERT_EQ(scalar("SELECT rowid FROM Stall WHERE TWBH='D1'"), rowid) << "the engine reuses the last rowid";

    mine->fieldByName("SSGQ")->setValue("09");
    EXPECT_THROW(mine->post(), ConflictError);
    // cancel ends the refused edit so deleteRecord runs from Browse.
    mine->cancel();
    EXPECT_THROW(mine->deleteRecord(), ConflictError);
    EXPECT_EQ(scalar("SELECT TWBH || YZXM || SSGQ FROM Stall WHERE rowid=?", {rowid}), "D1新户03");
}

TEST_F(SecondClerkTest, NullValuesAsReadMatchAsNull)
{
    // N1 in Stall has only TWBH set, so its other columns read as NULL.
    connection.execute("INSERT INTO Stall (TWBH) VALUES ('N1')");
    // KeyedStall N1 has a NULL in its key column SSGQ; N2 has no owner.
    connection.execute("INSERT INTO KeyedStall (SSGQ, TWBH) VALUES (NULL, 'N1'), ('05', 'N2')");
    // Every row below has no owner (and Stall's rows no area size) when read.
    const struct
    {
        const char* table;
        const char* number;
        const char* otherSql; // nullptr: the other clerk writes nothing
        bool conflict;
    } cases[] = {
        {"Stall", "B2", nullptr, false},
        {"KeyedStall", "B2", nullptr, false},
        {"KeyedStall", "N1", nullptr, false}, // a NULL in the key
        {"KeyedStall", "N2", "UPDATE KeyedStall SET YZXM='其他' WHERE TWBH='N2'", true},
        {"Stall", "N1", "UPDATE Stall SET MJ=2 WHERE TWBH='N1'", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.number);
        auto mine = openAt(c.table, c.number);
        if (c.otherSql)
            other.execute(c.otherSql);
        mine->fieldByName("YZXM")->setValue("我的");
        // N2's owner goes from NULL to a value and Stall N1's MJ from NULL to 2; both must count
        // as changes.
        if (c.conflict) {
            EXPECT_THROW(mine->post(), ConflictError);
            continue;
        }
        mine->post();
        // Rows read with NULLs, a NULL key among them, must still be found and written.
        EXPECT_EQ(scalar(QString("SELECT YZXM FROM %1 WHERE TWBH=?").arg(c.table), {c.number}), "我的");
    }
}

TEST_F(SecondClerkTest, ATextHoldingANulIsRefusedAndNothingIsWritten)
{
    // A text with a NUL character in its middle.
    const QString typed = QString("王") + QChar(u'\0') + QString("五");
    // Runs once editing A1 and once appending a new row.
    for (const bool inserting : {false, true}) {
        SCOPED_TRACE(inserting ? "insert" : "edit");
        auto mine = openAt("Stall", "A1");
        if (inserting)
            mine->append();
        mine->fieldByName("YZXM")->setValue(typed);
        try {
            mine->post();
            FAIL() << "a text with a NUL was saved";
        } catch (const AppError& error) {
            EXPECT_TRUE(error.message().startsWith("“YZXM”中含有空字符")) << error.message().toStdString();
        }
        // The refusal keeps the state and the typed value as they were.
        EXPECT_EQ(mine->state(), inserting ? DataSet::State::Insert : DataSet::State::Edit);
        EXPECT_EQ(mine->fieldByName("YZXM")->asString(), typed);
        // Neither the insert nor the edit reached the table: there are still five rows, and A1's
        // owner is unchanged.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM Stall").toInt(), 5);
        EXPECT_EQ(scalar("SELECT YZXM FROM Stall WHERE TWBH='A1'").toString(), "张三");
    }
}

} // namespace
