/*
 * Exercises a TableCursor over the fixture's Stall table, covering editing, posting, insert and
 * append placement, deletion, event order, conversion and refusal of typed values, navigation,
 * bookmarks under filters, refresh, control notification through DataSource, read-only views and
 * connection closing. Each test starts from the cursor that SetUp opens, in Browse on the first
 * row. Most tests check results twice: through the cursor, and through direct SQL via scalar().
 * This shows whether the stored table and the cursor's buffered rows agree.
 */
#include "StallTableFixture.h"

#include "platform/db/DataSource.h"
#include "platform/db/TableCursor.h"
#include "platform/error/AppError.h"
#include "platform/text/Currency.h"

#include <QSignalSpy>

using namespace dorvex;
using namespace dorvex::db;

namespace {

// Opens a cursor on Stall after the base fixture's SetUp has run, so the connection and its five
// rows (A1, A2, B1, B2, C1) exist before open reads them.
class DataSetTest : public StallTableFixture
{
protected:
    void SetUp() override
    {
        StallTableFixture::SetUp();
        stalls.setConnection(&connection);
        stalls.setTableName("Stall");
        stalls.open();
    }

    // Shared by every test in this file; after SetUp it sits on row 1 in Browse.
    TableCursor stalls;
};

// Columns another user changed meanwhile: SecondClerkTest.
TEST_F(DataSetTest, PostWritesTheChangedColumnsAndCancelRestores)
{
    // locate takes a field name and a list of values and returns whether a row matched; ASSERT
    // stops the test rather than edit the wrong row.
    ASSERT_TRUE(stalls.locate("TWBH", {"A1"}));
    // Assigning a value while in Browse puts the set into Edit without an explicit edit() call.
    stalls.fieldByName("YZXM")->setValue("王五");
    EXPECT_EQ(stalls.state(), DataSet::State::Edit);
    stalls.post();
    EXPECT_EQ(stalls.state(), DataSet::State::Browse);
    EXPECT_EQ(scalar("SELECT YZXM FROM Stall WHERE TWBH='A1'").toString(), "王五");

    stalls.edit();
    stalls.fieldByName("MJ")->setValue("99.5");
    EXPECT_DOUBLE_EQ(stalls.fieldByName("MJ")->asFloat(), 99.5);
    // cancel brings back the value buffered before edit, 12.5, and the table was never written, as
    // the two checks below show.
    stalls.cancel();
    EXPECT_DOUBLE_EQ(stalls.fieldByName("MJ")->asFloat(), 12.5);
    EXPECT_DOUBLE_EQ(scalar("SELECT MJ FROM Stall WHERE TWBH='A1'").toDouble(), 12.5);
}

TEST_F(DataSetTest, InsertStandsBeforeTheCurrentRowAppendAtTheEndAndBothCanBeEditedAgain)
{
    ASSERT_TRUE(stalls.locate("TWBH", {"B1"}));
    // insert places the new row before the current one: B1 is row 3, so the posted X1 takes recNo
    // 3 and B1 moves down to 4.
    stalls.insert();
    EXPECT_EQ(stalls.state(), DataSet::State::Insert);
    stalls.fieldByName("TWBH")->setValue("X1");
    stalls.post();
    EXPECT_EQ(stalls.recNo(), 3);
    EXPECT_EQ(column(stalls, "TWBH"), QStringList({"A1", "A2", "X1", "B1", "B2", "C1"}));

    // append adds after the last of the six rows, so the posted X2 lands at recNo 7.
    stalls.append();
    stalls.fieldByName("TWBH")->setValue("X2");
    // Currency keeps four decimal places: 12.3456 becomes 123456 units.
    stalls.fieldByName("ZJ")->setValue("12.3456");
    stalls.post();
    EXPECT_EQ(stalls.recNo(), 7);
    EXPECT_EQ(stalls.fieldByName("ZJ")->asCurrency(), Currency::fromUnits(123456));

    // The new row keeps its rowid: a second edit updates it instead of adding another.
    stalls.fieldByName("YZXM")->setValue("新业主");
    // Posting again updates the same row by its rowid, so X2 is stored once and the count stays 7.
    stalls.post();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Stall WHERE TWBH='X2'").toInt(), 1);
    EXPECT_EQ(scalar("SELECT YZXM FROM Stall WHERE TWBH='X2'").toString(), "新业主");
    EXPECT_EQ(stalls.recordCount(), 7);
}

TEST_F(DataSetTest, DeleteRemovesTheRowAndMovesToTheNext)
{
    ASSERT_TRUE(stalls.locate("TWBH", {"A2"}));
    // Deleting A2 moves to the row that followed it, B1, and the count drops from 5 to 4.
    stalls.deleteRecord();
    EXPECT_EQ(stalls.fieldByName("TWBH")->asString(), "B1");
    EXPECT_EQ(stalls.recordCount(), 4);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Stall WHERE TWBH='A2'").toInt(), 0);

    // The last row, C1, has no row after it, so after its delete the cursor lands on the new last
    // row, B2.
    stalls.last();
    stalls.deleteRecord();
    EXPECT_EQ(stalls.fieldByName("TWBH")->asString(), "B2");
    EXPECT_EQ(column(stalls, "TWBH"), QStringList({"A1", "B1", "B2"}));
}

TEST_F(DataSetTest, ARowDeletedBehindTheCursorsBackFailsClearlyAndKeepsTheEdit)
{
    ASSERT_TRUE(stalls.locate("TWBH", {"B1"}));
    // The row is removed directly through the connection, so the cursor still holds B1 in its
    // buffer.
    connection.execute("DELETE FROM Stall WHERE TWBH='B1'");

    stalls.fieldByName("YZXM")->setValue("赵六");
    try {
        // The update finds no row, so post throws an AppError naming table and key; the set stays
        // in Edit with the typed value, and the other four rows are untouched.
        stalls.post();
        FAIL() << "post of a vanished row succeeded";
    } catch (const AppError& error) {
        EXPECT_TRUE(error.message().startsWith("Stall B1 已被其他用户删除")) << error.message().toStdString();
    }
    EXPECT_EQ(stalls.state(), DataSet::State::Edit);
    EXPECT_EQ(stalls.fieldByName("YZXM")->asString(), "赵六");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Stall").toInt(), 4);

    // After cancel the cursor still shows B1, but deleting it throws because the row is gone; the
    // cursor keeps 5 rows since nothing refreshed it.
    stalls.cancel();
    EXPECT_THROW(stalls.deleteRecord(), AppError);
    EXPECT_EQ(stalls.recordCount(), 5);
}

TEST_F(DataSetTest, EventsRunInOrder)
{
    QStringList log;
    // note builds a handler that appends its event name to log; all handlers capture the same list
    // by reference.
    auto note = [&log](const char* name) { return [&log, name](DataSet&) { log << name; }; };
    // Closed first so that the open below fires beforeOpen and afterOpen.
    stalls.close();
    stalls.beforeOpen = note("beforeOpen");
    stalls.afterOpen = note("afterOpen");
    stalls.beforeClose = note("beforeClose");
    stalls.afterClose = note("afterClose");
    stalls.beforeInsert = note("beforeInsert");
    stalls.afterInsert = note("afterInsert");
    stalls.beforeEdit = note("beforeEdit");
    stalls.afterEdit = note("afterEdit");
    stalls.beforePost = note("beforePost");
    stalls.afterPost = note("afterPost");
    stalls.beforeCancel = note("beforeCancel");
    stalls.afterCancel = note("afterCancel");
    stalls.beforeDelete = note("beforeDelete");
    stalls.afterDelete = note("afterDelete");
    stalls.beforeScroll = note("beforeScroll");
    stalls.afterScroll = note("afterScroll");
    // onNewRecord sets SSGQ to '07' so the appended row can be found in the table afterwards.
    stalls.onNewRecord = [&log](DataSet& dataSet) {
        log << "onNewRecord";
        dataSet.fieldByName("SSGQ")->setValue("07");
    };

    stalls.open();
    stalls.next();
    stalls.append();
    stalls.post();
    stalls.fieldByName("YZXM")->setValue("甲");
    stalls.cancel();
    stalls.deleteRecord();
    stalls.close();
    // Traced: open ends with afterScroll; next gives beforeScroll and afterScroll; append gives
    // beforeInsert, beforeScroll, onNewRecord, afterInsert and afterScroll; post gives no scroll;
    // the setValue gives beforeEdit and afterEdit; deleteRecord scrolls between beforeDelete and
    // afterDelete.
    EXPECT_EQ(log,
              QStringList({"beforeOpen",   "afterOpen",    "afterScroll",  "beforeScroll", "afterScroll",
                           "beforeInsert", "beforeScroll", "onNewRecord",  "afterInsert",  "afterScroll",
                           "beforePost",   "afterPost",    "beforeEdit",   "afterEdit",    "beforeCancel",
                           "afterCancel",  "beforeDelete", "beforeScroll", "afterDelete",  "afterScroll",
                           "beforeClose",  "afterClose"}));
    // The posted append was the current row when deleteRecord ran, so a count of 0 shows that row
    // was the one removed.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Stall WHERE SSGQ='07'").toInt(), 0)
        << "the appended row was deleted";
}

TEST_F(DataSetTest, ABeforeHandlerThatThrowsStopsItsAction)
{
    // A throwing beforePost aborts the post: the state stays Insert, the typed Z9 is kept and the
    // table keeps its 5 rows.
    stalls.beforePost = [](DataSet&) { throw AppError("不许保存"); };
    stalls.append();
    stalls.fieldByName("TWBH")->setValue("Z9");
    EXPECT_THROW(stalls.post(), AppError);
    EXPECT_EQ(stalls.state(), DataSet::State::Insert);
    EXPECT_EQ(stalls.fieldByName("TWBH")->asString(), "Z9");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Stall").toInt(), 5);
    // cancel drops the unsaved Z9 row so the delete below targets a stored row.
    stalls.cancel();

    stalls.beforeDelete = [](DataSet&) { throw AppError("不许删除"); };
    EXPECT_THROW(stalls.deleteRecord(), AppError);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Stall").toInt(), 5);
    EXPECT_EQ(stalls.recordCount(), 5);
}

TEST_F(DataSetTest, ScrollingPostsAnAssignedRecordAndDropsAnUntouchedNewOne)
{
    // setValue enters Edit; moving with next() posts the change before scrolling and returns to
    // Browse.
    stalls.fieldByName("YZXM")->setValue("滚动");
    stalls.next();
    EXPECT_EQ(stalls.state(), DataSet::State::Browse);
    EXPECT_EQ(scalar("SELECT YZXM FROM Stall WHERE TWBH='A1'").toString(), "滚动");

    // An appended row with no value assigned is dropped when scrolling away; both the cursor and
    // the table still count 5.
    stalls.append();
    stalls.first();
    EXPECT_EQ(stalls.recordCount(), 5);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Stall").toInt(), 5);
}

TEST_F(DataSetTest, ValuesConvertToTheFieldKindOrFailNamingTheFieldByItsCaption)
{
    struct Case
    {
        const char* field;
        QVariant input;
        QVariant expected;
    };
    // MJ trims spaces, XH yields qint64, QSRQ accepts dots or dashes with single-digit parts, and
    // ZJ 0.1 is 1000 units; empty text becomes null for XH but stays an empty string for YZXM.
    const QList<Case> cases = {
        {"MJ", "  7.25 ", 7.25},
        {"XH", "42", qint64(42)},
        {"QSRQ", "2005.03.08", QDate(2005, 3, 8)},
        {"QSRQ", "2005-3-9", QDate(2005, 3, 9)},
        {"SFZY", "是", true},
        {"SFZY", "False", false},
        {"ZJ", "0.1", QVariant::fromValue(Currency::fromUnits(1000))},
        {"XH", "", QVariant()},
        {"YZXM", "", QString("")},
    };
    for (const Case& c : cases) {
        stalls.fieldByName(c.field)->setValue(c.input);
        EXPECT_EQ(stalls.fieldByName(c.field)->value(), c.expected)
            << c.field << " from " << c.input.toString().toStdString();
    }
    // The assignments left A1 in Edit; post writes them, storing the date as ISO text while
    // asString shows it with dots.
    stalls.post();
    EXPECT_EQ(scalar("SELECT QSRQ FROM Stall WHERE TWBH='A1'").toString(), "2005-03-09");
    EXPECT_EQ(stalls.fieldByName("QSRQ")->asString(), "2005.03.09");
    EXPECT_EQ(stalls.fieldByName("ZJ")->asString(), "0.1");

    // A refusal names the field as the user knows it: its caption, else its name.
    stalls.fieldByName("MJ")->setDisplayLabel("面积");
    stalls.fieldByName("QSRQ")->setDisplayLabel("起始日期");
    stalls.fieldByName("TWBH")->setDisplayLabel("摊位编号");
    const struct
    {
        const char* field;
        const char* input;
        QString refusal;
    } refused[] = {
        {"XH", "十二", "“XH”的值“十二”无效，应为整数"},
        {"QSRQ", "2005.02.30", "“起始日期”的值“2005.02.30”无效，应为日期，形如 2005.03.01"},
        {"MJ", "abc", "“面积”的值“abc”无效，应为数值"},
        {"SFZY", "maybe", "“SFZY”的值“maybe”无效，应为逻辑值（是/否）"},
        {"TWBH", "ABCDEFGHIJK", "“摊位编号”的内容太长，最多 10 个字符"},
    };
    // Each refused assignment throws before changing anything; the post above ended the edit and a
    // failed setValue does not start one, so the state stays Browse.
    for (const auto& c : refused) {
        try {
            stalls.fieldByName(c.field)->setValue(c.input);
            FAIL() << c.field << " accepted " << c.input;
        } catch (const AppError& error) {
            EXPECT_EQ(error.message(), c.refusal);
        }
        EXPECT_EQ(stalls.state(), DataSet::State::Browse);
    }
}

TEST_F(DataSetTest, EveryValueCopiedAsTextReadsBackTheSame)
{
    // The table editor's copy-and-append takes each field as text and assigns it to the new row.
    connection.execute("UPDATE Stall SET MJ = 1234567.891, ZJ = -0.0001 WHERE TWBH = 'B1'");
    // refresh rereads the table so the cursor sees the values written directly: an area with three
    // decimals and the smallest negative currency amount.
    stalls.refresh();
    // rows is fixed before the loop because each pass appends a copy; only the original rows are
    // copied.
    const int rows = stalls.recordCount();
    for (int row = 1; row <= rows; ++row) {
        stalls.setRecNo(row);
        QStringList texts;
        QVariantList values;
        for (int i = 0; i < stalls.fieldCount(); ++i) {
            texts << stalls.field(i)->asString();
            values << stalls.field(i)->value();
        }
        // append moves to a new row at the end, which is why the source row's texts and values
        // were captured first.
        stalls.append();
        for (int i = 0; i < stalls.fieldCount(); ++i)
            stalls.field(i)->setValue(texts[i]);
        stalls.post();
        // NULL copies as an empty text: NULL again for numbers and dates, "" for text fields.
        for (int i = 0; i < stalls.fieldCount(); ++i) {
            // The posted copy is still the current row, so its fields are compared with the source
            // row's values.
            const Field* field = stalls.field(i);
            if (values[i].isNull())
                EXPECT_EQ(field->asString(), "") << field->name().toStdString();
            else
                EXPECT_EQ(field->value(), values[i])
                    << field->name().toStdString() << " from " << texts[i].toStdString();
        }
    }
}

TEST_F(DataSetTest, LongAndEmptyTextsSurviveStorageAndEditing)
{
    // The MEMO column type makes BODY a FieldKind::Memo field; the long text repeats 8 characters
    // 40000 times, 320000 in all.
    connection.execute("CREATE TABLE Note (TITLE VARCHAR(10), BODY MEMO)");
    const QString longText = QString("备注 note ").repeated(40000);
    connection.execute("INSERT INTO Note VALUES (?, ?)", {"long", longText});
    // This row has an empty, not NULL, title and a 200-character body.
    connection.execute("INSERT INTO Note VALUES (?, ?)", {"", QString(200, QChar('x'))});
    TableCursor notes;
    notes.setConnection(&connection);
    notes.setTableName("Note");
    notes.open();
    EXPECT_EQ(notes.fieldByName("BODY")->kind(), FieldKind::Memo);
    EXPECT_EQ(notes.fieldByName("BODY")->asString(), longText);
    notes.next();
    EXPECT_EQ(notes.fieldByName("BODY")->asString().size(), 200);
    // An empty VARCHAR reads back as an empty QString and is not null, unlike the integer case
    // earlier.
    EXPECT_EQ(notes.fieldByName("TITLE")->value(), QVariant(QString("")));
    EXPECT_FALSE(notes.fieldByName("TITLE")->isNull());

    notes.first();
    notes.fieldByName("BODY")->setValue(longText + "!");
    notes.post();
    EXPECT_EQ(notes.fieldByName("BODY")->asString(), longText + "!");
    // For text, SQLite's LENGTH counts characters; every character here is in the Basic
    // Multilingual Plane, so the count matches QString::size plus the appended '!'.
    EXPECT_EQ(scalar("SELECT LENGTH(BODY) FROM Note WHERE TITLE='long'").toInt(), longText.size() + 1);
}

TEST_F(DataSetTest, FieldsDescribeThemselves)
{
    // Field lookup ignores case: 'zj' finds ZJ, and name() returns the stored spelling.
    const Field* money = stalls.fieldByName("zj");
    EXPECT_EQ(money->name(), "ZJ");
    EXPECT_EQ(money->kind(), FieldKind::Currency);
    EXPECT_TRUE(money->alignment() & Qt::AlignRight);
    EXPECT_TRUE(stalls.fieldByName("TWBH")->alignment() & Qt::AlignLeft);
    EXPECT_EQ(stalls.fieldByName("TWBH")->size(), 10);
    EXPECT_EQ(stalls.fieldNames(), QStringList({"TWBH", "YZXM", "SSGQ", "MJ", "ZJ", "QSRQ", "SFZY", "XH"}));
    // findField returns nullptr for an unknown name, while fieldByName throws an AppError whose
    // message contains that name.
    EXPECT_EQ(stalls.findField("nothing"), nullptr);
    try {
        stalls.fieldByName("nothing");
        FAIL();
    } catch (const AppError& error) {
        EXPECT_TRUE(error.message().contains("nothing"));
    }

    Field* area = stalls.fieldByName("MJ");
    // A display format changes only displayText: 12.5 shows as 12.50 under '0.00'.
    area->setDisplayFormat("0.00");
    EXPECT_EQ(area->displayText(), "12.50");
    stalls.fieldByName("ZJ")->setDisplayFormat("#,##0.00");
    ASSERT_TRUE(stalls.locate("TWBH", {"A2"}));
    // Formats belong to the field, not the row, so they still hold after moving to A2; 250.5 is
    // below a thousand, so no group separator appears.
    EXPECT_EQ(stalls.fieldByName("ZJ")->displayText(), "250.50");
    EXPECT_EQ(stalls.fieldByName("QSRQ")->displayText(), "2005.04.01");
}

TEST_F(DataSetTest, NavigationKeepsBofAndEofAsLoopsExpect)
{
    EXPECT_TRUE(stalls.bof());
    EXPECT_FALSE(stalls.eof());
    EXPECT_EQ(stalls.recNo(), 1);
    // moveBy returns how far it actually moved: 3 steps from row 1 reach row 4, then a request for
    // 10 moves only one step to row 5 and sets eof.
    EXPECT_EQ(stalls.moveBy(3), 3);
    EXPECT_EQ(stalls.recNo(), 4);
    EXPECT_EQ(stalls.moveBy(10), 1);
    EXPECT_TRUE(stalls.eof());
    stalls.prior();
    EXPECT_FALSE(stalls.eof());
    // prior left the cursor on row 4, so -10 moves back only 3 rows to row 1 and sets bof.
    EXPECT_EQ(stalls.moveBy(-10), -3);
    EXPECT_TRUE(stalls.bof());
    stalls.setRecNo(2);
    EXPECT_EQ(stalls.fieldByName("TWBH")->asString(), "A2");

    // A filter matching nothing empties the view: bof and eof are both true, recNo is 0 and fields
    // read as null.
    stalls.setFilterText("TWBH = 'none'");
    stalls.setFiltered(true);
    EXPECT_TRUE(stalls.isEmpty());
    EXPECT_TRUE(stalls.bof() && stalls.eof());
    EXPECT_EQ(stalls.recNo(), 0);
    EXPECT_TRUE(stalls.fieldByName("TWBH")->isNull());
}

TEST_F(DataSetTest, BookmarksSurviveAFilterChangeWhileTheRowIsVisible)
{
    ASSERT_TRUE(stalls.locate("TWBH", {"B1"}));
    // B1 has SSGQ '02', so it stays visible under the first filter, and the bookmark taken on it
    // is still valid there.
    const Bookmark mark = stalls.bookmark();
    stalls.setFilterText("SSGQ = '02'");
    stalls.setFiltered(true);
    stalls.first();
    stalls.next();
    ASSERT_TRUE(stalls.bookmarkValid(mark));
    stalls.gotoBookmark(mark);
    EXPECT_EQ(stalls.fieldByName("TWBH")->asString(), "B1");

    // Changing the filter text while filtered takes effect at once; B1 no longer matches, so the
    // bookmark is invalid and gotoBookmark throws.
    stalls.setFilterText("SSGQ = '01'");
    EXPECT_FALSE(stalls.bookmarkValid(mark));
    EXPECT_THROW(stalls.gotoBookmark(mark), AppError);
    stalls.setFiltered(false);
    stalls.refresh();
    EXPECT_TRUE(stalls.bookmarkValid(mark)) << "a bookmark finds its row again after a refresh";
}

TEST_F(DataSetTest, RefreshShowsOtherChangesAndKeepsTheCurrentRow)
{
    ASSERT_TRUE(stalls.locate("TWBH", {"B1"}));
    stalls.fieldByName("YZXM")->setDisplayLabel("业主姓名");
    // One row is deleted and one added behind the cursor; after refresh the count is still 5, the
    // cursor stays on B1 and the display label survives.
    connection.execute("DELETE FROM Stall WHERE TWBH='A1'");
    connection.execute("INSERT INTO Stall (TWBH) VALUES ('D1')");
    stalls.refresh();
    EXPECT_EQ(stalls.fieldByName("TWBH")->asString(), "B1");
    EXPECT_EQ(stalls.recordCount(), 5);
    EXPECT_EQ(stalls.fieldByName("YZXM")->displayLabel(), "业主姓名");
}

TEST_F(DataSetTest, ControlsHearOneRefreshAfterTheLastEnable)
{
    DataSource source;
    source.setDataSet(&stalls);
    QSignalSpy changed(&source, &DataSource::dataSetChanged);
    QSignalSpy states(&source, &DataSource::stateChanged);

    // disableControls nests, so two calls need two enableControls; the changes made meanwhile
    // reach the DataSource as one dataSetChanged and one stateChanged on the last enable.
    stalls.disableControls();
    stalls.disableControls();
    stalls.next();
    stalls.fieldByName("YZXM")->setValue("静默");
    stalls.post();
    stalls.enableControls();
    EXPECT_EQ(changed.count(), 0);
    stalls.enableControls();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(states.count(), 1);

    // With controls enabled each scroll emits dataSetChanged, but a disabled DataSource stops its
    // own signals.
    stalls.next();
    EXPECT_EQ(changed.count(), 2);
    source.setEnabled(false);
    stalls.next();
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(DataSetTest, ControlsHandOverTypedTextBeforePost)
{
    DataSource source;
    source.setDataSet(&stalls);
    // post emits updateDataRequested before writing, so a control's pending text reaches the field
    // in time to be stored.
    QObject::connect(&source, &DataSource::updateDataRequested,
                     [&] { stalls.fieldByName("YZXM")->setValue("控件里的字"); });
    stalls.edit();
    stalls.post();
    EXPECT_EQ(scalar("SELECT YZXM FROM Stall WHERE TWBH='A1'").toString(), "控件里的字");

    // A control holding text its field cannot take stops the post, and the record stays in Edit.
    QObject::connect(&source, &DataSource::updateDataRequested,
                     [&] { stalls.fieldByName("MJ")->setValue("abc"); });
    // Both handlers now run; the second assigns text MJ refuses, so post throws and A1's MJ stays
    // 12.5 in the table.
    stalls.edit();
    EXPECT_THROW(stalls.post(), AppError);
    EXPECT_EQ(stalls.state(), DataSet::State::Edit);
    EXPECT_DOUBLE_EQ(scalar("SELECT MJ FROM Stall WHERE TWBH='A1'").toDouble(), 12.5);
}

TEST_F(DataSetTest, AViewOpensReadOnlyAndSaysSo)
{
    // A view gives the cursor rows but no way to write them back, so open marks the cursor
    // read-only.
    connection.execute("CREATE VIEW StallView AS SELECT TWBH, YZXM FROM Stall");
    TableCursor view;
    view.setConnection(&connection);
    view.setTableName("StallView");
    view.open();
    EXPECT_EQ(view.recordCount(), 5);
    EXPECT_TRUE(view.isReadOnly());
    try {
        // The refusal names the data set and leaves the state in Browse; append and deleteRecord
        // are refused as well.
        view.fieldByName("YZXM")->setValue("x");
        FAIL();
    } catch (const AppError& error) {
        EXPECT_TRUE(error.message().contains("数据集“StallView”是只读的，不能修改"))
            << error.message().toStdString();
    }
    EXPECT_EQ(view.state(), DataSet::State::Browse);
    EXPECT_THROW(view.append(), AppError);
    EXPECT_THROW(view.deleteRecord(), AppError);
}

TEST_F(DataSetTest, ClosingTheConnectionClosesTheDataSetAndOpeningReopensIt)
{
    // Closing the connection deactivates its data sets, and opening the cursor reopens the
    // connection.
    connection.close();
    EXPECT_FALSE(stalls.isActive());
    stalls.open();
    EXPECT_TRUE(connection.isOpen());
    EXPECT_EQ(stalls.recordCount(), 5);
}

} // namespace
