#include "CatalogueFixture.h"

#include "dictionary/CreateTableSql.h"
#include "platform/db/Quote.h"

using namespace dorvex;

namespace {

struct SqlCase
{
    const char* name;
    QList<ItemColumn> items;
    QString keyFields;
    QString expected;
};

} // namespace

TEST(CreateTableSqlTest, WritesEachItemWithItsTypeAndTheKeyAsTyped)
{
    const std::vector<SqlCase> cases{
        {"items and key",
         {{"A", QStringLiteral("字符型"), 10}, {"B", QStringLiteral("整数型"), {}}},
         QStringLiteral("A"),
         QStringLiteral("CREATE TABLE T (A VARCHAR(10),B INTEGER,constraint TableKey primary key (A))")},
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
         QStringLiteral("CREATE TABLE T (A VARCHAR(2),B VARCHAR(3),constraint TableKey primary key (A, B))")},
        {"character item without length",
         {{"A", QStringLiteral("字符型"), {}}, {"B", QStringLiteral("字符型"), QString()}},
         QString(),
         QStringLiteral("CREATE TABLE T (A VARCHAR(0),B VARCHAR(0))")},
        // Type words compare exactly: a neighbour of a known one is unknown.
        {"unknown type words",
         {{"A", QStringLiteral("货币型"), {}},
          {"B", QStringLiteral("字符"), 5},
          {"C", QStringLiteral("整数型"), {}}},
         QString(),
         QStringLiteral("CREATE TABLE T (A ,B ,C INTEGER)")},
    };
    for (const SqlCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CreateTableSql(QStringLiteral("T"), c.items, c.keyFields), c.expected);
    }
}

TEST(CreateTableSqlTest, UpperCaseChangesOnlyTheLettersAToZ)
{
    EXPECT_EQ(UpperCaseAscii(QStringLiteral("create table nm_x (摊位 varchar(2),ß é)")),
              QStringLiteral("CREATE TABLE NM_X (摊位 VARCHAR(2),ß é)"));
}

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
    modules.DD_FLD.first();

    const QString sql = StoreCreateTableSql(modules);

    const QString expected = QStringLiteral("CREATE TABLE Zz_t (Code VARCHAR(6),Name VARCHAR(20),Qty "
                                            "INTEGER,constraint TableKey primary key (Code))");
    EXPECT_EQ(sql, expected);
    EXPECT_EQ(modules.DD_SET.state(), db::DataSet::State::Browse);
    EXPECT_EQ(text(modules.DD_SET, QStringLiteral("创建SQL")), expected);
    EXPECT_EQ(sysCount(QStringLiteral("DD_SET WHERE 数据集标识='Zz_t' AND 创建SQL=") + db::quoted(expected)),
              1);
    // The items of the set are read behind the item cursor, which stays where it was.
    EXPECT_EQ(text(modules.DD_FLD, QStringLiteral("数据项标识")), QStringLiteral("Code"));
    EXPECT_EQ(modules.DD_FLD.recordCount(), 3);
}
