#include "tools/RecordTransfer.h"

#include "platform/db/Connection.h"
#include "platform/db/DatabaseFile.h"
#include "platform/db/QueryCursor.h"
#include "platform/db/TableCursor.h"
#include "platform/error/AppError.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dorvex;

namespace {

// Cells stored as they came (a date written loosely, money with five decimals, text in a number
// column) must reach the target as converting their values would write them, or be refused.
class RecordTransferTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        open(sourceConnection, "source.db",
             {"CREATE TABLE S (ID INTEGER, NAME VARCHAR(10), AMOUNT MONEY, DAY DATE, NUM INTEGER, NOTE TEXT)",
              "INSERT INTO S VALUES (1, '六个汉字正好', 300, '2005-3-8', 7, 'n')",
              "INSERT INTO S VALUES (2, 'ab', 250.12345, ' ', 8, NULL)",
              "INSERT INTO S VALUES (3, 'x', 12, '2005-03-09', 'abc', NULL)"});
        open(targetConnection, "target.db",
             {"CREATE TABLE T (ID INTEGER, NAME VARCHAR(6), AMOUNT MONEY, DAY DATE, NUM INTEGER, "
              "REMARK VARCHAR(20))"});
        source.setConnection(&sourceConnection);
        source.setSql("SELECT * FROM S ORDER BY ID");
        source.open();
        target.setConnection(&targetConnection);
        target.setTableName("T");
        target.open();
    }

    void open(db::Connection& connection, const QString& name, const QStringList& statements)
    {
        const QString file = folder.filePath(name);
        db::createDatabaseFile(file, QString());
        connection.setConnectionString("Provider=SQLite;Data Source=" + file);
        connection.open();
        for (const QString& sql : statements)
            connection.execute(sql);
    }

    // "value:type" of each column of a target row.
    QStringList targetRow(int id)
    {
        auto statement = targetConnection.prepare(
            QString("SELECT NAME, typeof(NAME), AMOUNT, typeof(AMOUNT), DAY, typeof(DAY), NUM, REMARK "
                    "FROM T WHERE ID = %1")
                .arg(id));
        QStringList values;
        if (statement->step()) {
            for (int column = 0; column < statement->columnCount(); ++column)
                values << statement->text(column);
        }
        return values;
    }

    QTemporaryDir folder;
    db::Connection sourceConnection, targetConnection;
    db::QueryCursor source;
    db::TableCursor target;
    tools::TransferErrorLog log;
    // A later line to the same target field wins, whether it copies a stored cell or converts.
    const QString mapping = "ID=ID\nNAME=NAME\nAMOUNT=AMOUNT\nDAY=DAY\nNUM=NUM\nDAY=REMARK\nNAME=REMARK";
};

TEST_F(RecordTransferTest, StoredCellsArriveAsTheirConvertedValuesWouldAndBadOnesAreRefused)
{
    source.first();
    EXPECT_EQ(tools::runTransfer(source, "S", target, mapping, tools::TransferMode::Test, log), 2);
    ASSERT_EQ(log.lines().size(), 2);
    EXPECT_EQ(log.lines()[1], "  S  3  NUM=abc");

    source.first();
    EXPECT_THROW(tools::runTransfer(source, "S", target, mapping, tools::TransferMode::Write, log), AppError);
    EXPECT_EQ(targetRow(1), QStringList({"六个汉字正好", "text", "300", "integer", "2005-03-08", "text", "7",
                                         "六个汉字正好"}));
    EXPECT_EQ(targetRow(2), QStringList({"ab", "text", "250.1235", "real", "", "null", "8", "ab"}));
    EXPECT_TRUE(targetRow(3).isEmpty());

    // Converting last: the date's text wins over the name copied before it.
    sourceConnection.execute("DELETE FROM S WHERE ID = 3");
    targetConnection.execute("DELETE FROM T");
    source.refresh();
    source.first();
    EXPECT_EQ(tools::runTransfer(source, "S", target, "ID=ID\nNAME=REMARK\nDAY=REMARK",
                                 tools::TransferMode::Write, log),
              2);
    EXPECT_EQ(targetRow(1).last(), "2005.03.08");
}

} // namespace
