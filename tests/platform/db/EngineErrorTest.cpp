/*
 * Checks that engine errors raised through the cursor or the connection are sorted into
 * EngineFailure kinds. It also checks that describeEngineFailure words each as a Chinese sentence,
 * followed by the engine's own text in full-width parentheses. The fixture builds a Lease table
 * with a two-column key, a NOT NULL column and two CHECK rules, one of them named. It supplies
 * captions for the table and some columns through an EngineNaming. Without captions the raw names
 * stand, and a registered naming whose own look-up fails leaves those names unchanged.
 */
#include "StallTableFixture.h"
#include "platform/db/SqliteError.h"
#include "platform/db/TableCursor.h"
#include "platform/error/EngineFailure.h"

#include <functional>

using namespace dorvex;
using namespace dorvex::db;

namespace {

// A table with every rule the engine keeps, and the captions an upper layer would give it.
class EngineErrorTest : public StallTableFixture
{
protected:
    // Both Lease rows share AREA, so changing only OWNER can collide with the two-column key.
    void SetUp() override
    {
        StallTableFixture::SetUp();
        connection.execute(
            "CREATE TABLE Lease (AREA VARCHAR(10) NOT NULL, OWNER VARCHAR(20), TERM INTEGER, "
            "SIZE FLOAT CHECK (SIZE >= 0), RENT MONEY CONSTRAINT 租金不能为负 CHECK (RENT >= 0), "
            "PRIMARY KEY (AREA, OWNER))");
        connection.execute(
            "INSERT INTO Lease VALUES ('副食区', 'O''Brien', 12, 8, 300), ('副食区', '张三', 6, 9, 200)");
        leases.setConnection(&connection);
        leases.setTableName("Lease");
        leases.open();
    }

    // The fields by name, then a post.
    void write(const QList<QPair<QString, QVariant>>& values)
    {
        for (const auto& [field, value] : values)
            leases.fieldByName(field)->setValue(value);
        leases.post();
    }

    TableCursor leases;
    // Captions used when wording failures; an empty QString means no caption, so other tables and
    // TERM keep their raw names.
    const EngineNaming captions{
        .tableCaption = [](const QString& table) { return table == "Lease" ? QString("租约") : QString(); },
        .columnCaption =
            [](const QString&, const QString& column) {
                static const QHash<QString, QString> names{
                    {"AREA", "管区"}, {"OWNER", "业主"}, {"SIZE", "面积"}, {"RENT", "月租"}};
                return names.value(column);
            },
    };
};

TEST_F(EngineErrorTest, EveryFamilyOfEngineErrorReadsAsAChineseSentenceWithTheEngineTextAfterIt)
{
    const struct
    {
        const char* name;
        std::function<void()> fail;
        EngineFailure::Kind kind;
        QString worded;
    } cases[] = {
        {"a duplicate key names the table and the key's values",
         [this] {
             // The new row repeats the first row's key, so the post fails, and the message lists
             // both key values under their captions.
             leases.append();
             write({{"AREA", "副食区"}, {"OWNER", "O'Brien"}});
         },
         EngineFailure::Kind::DuplicateKey,
         "租约中已有 管区=副食区、业主=O'Brien 的记录。\n（UNIQUE constraint failed: Lease.AREA, "
         "Lease.OWNER）"},
        {"the key's unchanged part comes from the stored row",
         [this] {
             // Only OWNER changes, so the AREA shown in the message comes from the stored row.
             leases.locate("OWNER", {"张三"});
             leases.edit();
             write({{"OWNER", "O'Brien"}});
         },
         EngineFailure::Kind::DuplicateKey,
         "租约中已有 管区=副食区、业主=O'Brien 的记录。\n（UNIQUE constraint failed: Lease.AREA, "
         "Lease.OWNER）"},
        {"NOT NULL names the column",
         [this] {
             // AREA is left unset on a new row, so NOT NULL fails on it.
             leases.append();
             write({{"OWNER", "李四"}});
         },
         EngineFailure::Kind::MissingValue,
         "租约的“管区”不能为空。\n（NOT NULL constraint failed: Lease.AREA）"},
        {"a rule without a name names the column it reads",
         [this] {
             leases.first();
             leases.edit();
             // The unnamed CHECK reports only the table, yet the message names SIZE and its value.
             write({{"SIZE", -5}});
         },
         EngineFailure::Kind::RuleBroken, "租约中 面积=-5 不符合规定。\n（CHECK constraint failed: Lease）"},
        {"a named rule says its name",
         [this] {
             leases.append();
             write({{"AREA", "蔬菜区"}, {"OWNER", "王五"}, {"RENT", -1}});
         },
         EngineFailure::Kind::RuleBroken,
         "租约中 月租=-1 不符合规定：租金不能为负。\n（CHECK constraint failed: 租金不能为负）"},
        {"a missing table is named with its name", [this] { connection.execute("SELECT * FROM Leases"); },
         EngineFailure::Kind::NoSuchTable, "数据库中没有数据表“Leases”。\n（no such table: Leases）"},
        {"an existing table", [this] { connection.execute("CREATE TABLE [Lease] (X INTEGER)"); },
         EngineFailure::Kind::TableExists,
         "数据表“租约（Lease）”已经存在。\n（table [Lease] already exists）"},
        {"a syntax error says where", [this] { connection.execute("SELECT * FROM Lease WHER AREA = 'x'"); },
         EngineFailure::Kind::Syntax, "SQL 语句在“AREA”处有语法错误。\n（near \"AREA\": syntax error）"},
        {"a statement nested past what the engine parses",
         [this] {
             // 2000 nested CASE expressions exceed the parser's depth, which the engine reports as
             // a parser stack overflow.
             connection.execute(QStringLiteral("SELECT ") + QStringLiteral("CASE WHEN 1 THEN ").repeated(2000) +
                                QStringLiteral("1") + QStringLiteral(" END").repeated(2000));
         },
         EngineFailure::Kind::TooComplex,
         "SQL 语句太复杂（嵌套层数或连接的项目太多），无法执行，请简化语句。\n（parser stack overflow）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.fail();
            ADD_FAILURE() << "no error";
        } catch (const EngineError& error) {
            EXPECT_EQ(error.failure().kind, c.kind);
            EXPECT_EQ(describeEngineFailure(error.failure(), captions), c.worded);
        }
        // A failed post leaves the cursor editing, so cancel returns it to Browse before the next
        // case.
        if (leases.isEditing())
            leases.cancel();
    }
    // Nothing refused reached the table.
    EXPECT_EQ(scalar("SELECT count(*) FROM Lease").toInt(), 2);
    // SIZE is still 8, so the refused -5 was never stored.
    EXPECT_EQ(scalar("SELECT SIZE FROM Lease WHERE OWNER = 'O''Brien'").toDouble(), 8.0);
}

TEST_F(EngineErrorTest, WithoutCaptionsTheNamesStandAndAnUnknownSentenceIsKept)
{
    leases.append();
    try {
        // No naming is passed here, so the raw table and column names stand in the sentence.
        write({{"OWNER", "李四"}});
        FAIL();
    } catch (const EngineError& error) {
        EXPECT_EQ(error.message(), "Lease的“AREA”不能为空。\n（NOT NULL constraint failed: Lease.AREA）");
    }
    // engineFailure sorts an engine message by its text; an unrecognised one is Kind::Other and
    // gets a generic sentence that keeps the text.
    const EngineFailure unknown = engineFailure("no such function: FOO");
    EXPECT_EQ(unknown.kind, EngineFailure::Kind::Other);
    EXPECT_EQ(describeEngineFailure(unknown), "数据库操作失败。\n（no such function: FOO）");
    // A damaged file is said to be one even where the file is not known.
    EXPECT_EQ(describeEngineFailure(engineFailure("database disk image is malformed")),
              "数据库文件已经损坏（或不是本系统的数据库），不能读写，这次操作没有完成。请用备份恢复该文件。\n"
              "（database disk image is malformed）");
}

TEST(EngineNaming, ACaptionLookUpThatFailsItselfLeavesTheNamesAsTheyAre)
{
    // As when the catalogue's own table is missing: the look-up fails with the same kind of error.
    RegisterEngineNaming({.tableCaption = [](const QString&) -> QString {
        // The caption look-up itself throws an EngineError, as a failing catalogue query would.
        throw EngineError(engineFailure("no such table: DD_SET"));
    }});
    // The naming is cleared right after this error is built; the expected message keeps NM_001, so
    // the failing look-up left the name as given.
    const EngineError error(engineFailure("no such table: NM_001"));
    RegisterEngineNaming({});
    EXPECT_EQ(error.message(), "数据库中没有数据表“NM_001”。\n（no such table: NM_001）");
}

} // namespace
