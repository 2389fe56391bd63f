/*
 * Checks how a set's table statement is made. CreateTableSql turns a table name, a list of items
 * and the key text into a CREATE TABLE string; it is tested case by case, with no database.
 * UpperCaseAscii is tested on mixed text. StoreCreateTableSql builds the statement from the
 * current set's items in the catalogue and writes it into that set's DD_SET row. The last test
 * runs such a statement on the application database and reads money back through a table cursor.
 */
#include "CatalogueFixture.h"

#include "dictionary/CreateTableSql.h"
#include "app/Database.h"
#include "platform/db/Field.h"
#include "platform/db/FieldKind.h"
#include "platform/db/Quote.h"
#include "platform/db/TableCursor.h"
#include "platform/error/AppError.h"
#include "platform/text/Currency.h"

using namespace dorvex;

namespace {

// One row of the case table: a name shown when an expectation fails, the items as passed, the key
// text and the whole statement expected.
struct SqlCase
{
    const char* name;
    // Each item is braced as identifier, type word, then length; the length is given as a number,
    // {} or an empty QString.
    QList<ItemColumn> items;
    QString keyFields;
    QString expected;
};

} // namespace

TEST(CreateTableSqlTest, WritesEachItemWithItsTypeAndTheKeyAsTyped)
{
    // Traced through the expectations: an item named in the key gets NOT NULL, and the key is
    // matched regardless of case, so "id" marks ID. The key text is trimmed (" K " gives "K") but
    // otherwise copied as typed, spaces after commas included. An unknown type word leaves an
    // empty type ("A ,"). A character item with no length becomes VARCHAR(0). The floating type
    // ignores its length of 8.
    const std::vector<SqlCase> cases{
        {"items and key",
         {{"A", QStringLiteral("字符型"), 10}, {"B", QStringLiteral("整数型"), {}}},
         QStringLiteral("A"),
         QStringLiteral("CREATE TABLE T (A VARCHAR(10) NOT NULL,B INTEGER,constraint TableKey primary key (A))")},
        // A lone INTEGER key would be the engine's auto-numbering row id.
        {"money and a lone integer key",
         {{"ID", QStringLiteral("整数型"), {}}, {"M", QStringLiteral("货币型"), {}}},
         QStringLiteral("id"),
         QStringLiteral("CREATE TABLE T (ID INT NOT NULL,M MONEY,constraint TableKey primary key (id))")},
        {"an integer in a key of two stays INTEGER",
         {{"A", QStringLiteral("整数型"), {}}, {"B", QStringLiteral("字符型"), 3}},
         QStringLiteral("A,B"),
         QStringLiteral("CREATE TABLE T (A INTEGER NOT NULL,B VARCHAR(3) NOT NULL,constraint TableKey primary key (A,B))")},
        {"every type word",
         {{"C", QStringLiteral("日期型"), {}},
          {"D", QStringLiteral("浮点型"), 8},
          {"E", QStringLiteral("文本型"), {}},
          {"F", QStringLiteral("日期时间型"), {}}},
         QString(),
         QStringLiteral("CREATE TABLE T (C DATE,D FLOAT,E TEXT,F DATETIME)")},
        // The opening parenthesis is the character removed.
        {"no items, no key", {}, QString(), QStringLiteral("CREATE TABLE T )")},
        {"key only",
         {},
         QStringLiteral(" K "),
         QStringLiteral("CREATE TABLE T (constraint TableKey primary key (K))")},
        {"key of two items, copied verbatim",
         {{"A", QStringLiteral("字符型"), 2}, {"B", QStringLiteral("字符型"), 3}},
         QStringLiteral("A, B"),
         QStringLiteral("CREATE TABLE T (A VARCHAR(2) NOT NULL,B VARCHAR(3) NOT NULL,constraint TableKey primary key (A, B))")},
        {"character item without length",
         {{"A", QStringLiteral("字符型"), {}}, {"B", QStringLiteral("字符型"), QString()}},
         QString(),
         QStringLiteral("CREATE TABLE T (A VARCHAR(0),B VARCHAR(0))")},
        // Type words compare exactly: a neighbour of a known one is unknown.
        {"unknown type words",
         {{"A", QStringLiteral("货币"), {}},
          {"B", QStringLiteral("字符"), 5},
          {"C", QStringLiteral("整数型"), {}}},
         QString(),
         QStringLiteral("CREATE TABLE T (A ,B ,C INTEGER)")},
    };
    for (const SqlCase& c : cases) {
        SCOPED_TRACE(c.name);
        // SCOPED_TRACE puts the case name on any failing expectation.
        EXPECT_EQ(CreateTableSql(QStringLiteral("T"), c.items, c.keyFields), c.expected);
    }
}

TEST(CreateTableSqlTest, UpperCaseChangesOnlyTheLettersAToZ)
{
    // The CJK name and the non-ASCII letters ß and é come through unchanged; only ASCII a to z are
    // upper-cased.
    EXPECT_EQ(UpperCaseAscii(QStringLiteral("create table nm_x (摊位 varchar(2),ß é)")),
              QStringLiteral("CREATE TABLE NM_X (摊位 VARCHAR(2),ß é)"));
}

// Adds set Zz_t, whose key is Code and whose stored statement is 'old', so the test can see that
// statement replaced.
class StoreCreateTableSqlTest : public CatalogueFixture
{
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        sys(QStringLiteral(
            "INSERT INTO DD_SET (数据集标识, 索引字段, 创建SQL) VALUES ('Zz_t', 'Code', 'old')"));
        // Inserted out of item order, so that the table order is not the item order.
        sys(QStringLiteral("INSERT INTO DD_FLD (数据集标识, 数据项序号, 数据项标识, 数据类型, 长度) VALUES "
                           "('Zz_t', 2, 'Name', '字符型', 20), ('Zz_t', 1, 'Code', '字符型', 6), "
                           "('Zz_t', 3, 'Qty', '整数型', NULL)"));
        reopenCatalogue();
        ASSERT_TRUE(FindDataSet(QStringLiteral("Zz_t")));
    }
};

TEST_F(StoreCreateTableSqlTest, StoresTheTextInItemOrderKeepingTheCaseOfTheNames)
{
    // Records where the item cursor stands before the call; the check after the call shows it has
    // not moved.
    modules.DD_FLD.first();

    const QString sql = StoreCreateTableSql(modules);

    // Traced: Code is item 1 and is the key, so it comes first with NOT NULL. Name keeps its
    // length of 20. Qty has a NULL length and its type needs none, so it is INTEGER. The name Zz_t
    // keeps its mixed case.
    const QString expected = QStringLiteral("CREATE TABLE Zz_t (Code VARCHAR(6) NOT NULL,Name VARCHAR(20),Qty "
                                            "INTEGER,constraint TableKey primary key (Code))");
    EXPECT_EQ(sql, expected);
    // The set row was posted, not left in edit.
    EXPECT_EQ(modules.DD_SET.state(), db::DataSet::State::Browse);
    EXPECT_EQ(text(modules.DD_SET, QStringLiteral("创建SQL")), expected);
    // The text is in the system database itself, not only in the cursor's buffer.
    EXPECT_EQ(sysCount(QStringLiteral("DD_SET WHERE 数据集标识='Zz_t' AND 创建SQL=") + db::quoted(expected)),
              1);
    // The items of the set are read behind the item cursor, which stays where it was.
    EXPECT_EQ(text(modules.DD_FLD, QStringLiteral("数据项标识")), QStringLiteral("Code"));
    EXPECT_EQ(modules.DD_FLD.recordCount(), 3);
}

TEST_F(StoreCreateTableSqlTest, AMoneyTableMadeFromTheDictionaryKeepsMoneyExactAndRefusesANullKey)
{
    // ID is a lone integer key, so it becomes INT rather than INTEGER, as in the case table. An
    // insert without ID must therefore break NOT NULL instead of getting a number from the engine.
    sys(QStringLiteral("INSERT INTO DD_SET (数据集标识, 索引字段) VALUES ('ZZ_M', 'ID')"));
    sys(QStringLiteral("INSERT INTO DD_FLD (数据集标识, 数据项序号, 数据项标识, 数据类型) VALUES "
                       "('ZZ_M', 1, 'ID', '整数型'), ('ZZ_M', 2, 'M', '货币型')"));
    reopenCatalogue();
    ASSERT_TRUE(FindDataSet(QStringLiteral("ZZ_M")));
    // Opens the application database so that UserADOConnection has a file to create ZZ_M in.
    openApplicationDatabase();
    ExecuteStatement(modules.UserADOConnection, StoreCreateTableSql(modules));

    EXPECT_THROW(ExecuteStatement(modules.UserADOConnection,
                                  QStringLiteral("INSERT INTO ZZ_M (M) VALUES (1)")),
                 AppError)
        << "a NULL key became a number";

    db::TableCursor table;
    table.setConnection(&modules.UserADOConnection);
    table.setTableName(QStringLiteral("ZZ_M"));
    table.open();
    // The MONEY column is recognised as a Currency field on reading.
    EXPECT_EQ(table.fieldByName(QStringLiteral("M"))->kind(), db::FieldKind::Currency);
    for (const auto& [id, cents] : {std::pair{1, 10}, std::pair{2, 20}}) {
        table.append();
        table.fieldByName(QStringLiteral("ID"))->setValue(id);
        // fromUnits(cents * 100) stores 1000 and 2000 units. Their sum of 3000 units prints as
        // "0.30" below, so 10000 units make one.
        table.fieldByName(QStringLiteral("M"))->setValue(QVariant::fromValue(Currency::fromUnits(cents * 100)));
        table.post();
    }
    // Read back from the file, as the next window would.
    table.close();
    table.open();
    Currency sum;
    for (table.first(); !table.eof(); table.next())
        sum += table.fieldByName(QStringLiteral("M"))->asCurrency();
    EXPECT_EQ(sum, Currency::fromUnits(3000));
    EXPECT_EQ(sum.toString(), QStringLiteral("0.30"));
}
