/*
 * Checks the seeded demo data folder for consistency. It compares the system database's catalogue
 * with the application database's tables and columns, runs the pick-list SQL and the RB01 report
 * script, and checks bill box positions and user levels. It also checks the demo stalls, people,
 * receipts and invoices against the lease and identity rules. The fixture copies the run's demo
 * folder once per suite into a temporary directory and opens its two databases as shared
 * connections that every test reads through. The last test generates a second folder for the same
 * day and compares it row by row.
 */
#include "app/DataFolderSetup.h"
#include "support/TestDataFolders.h"
#include "app/DatabaseFiles.h"
#include "app/MacroTable.h"
#include "app/ScriptRunner.h"
#include "market/LeaseRules.h"
#include "market/StallNumber.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Field.h"
#include "platform/db/QueryCursor.h"
#include "platform/db/Quote.h"
#include "platform/text/Currency.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace dorvex;

namespace {

// The day the demo data is generated for; lease dates are checked against it, and the last test
// generates the data again for this same day.
const QDate Today = test::DemoDay;

// One result row: values in column order, with the statement's column names carried alongside so a
// value can be read by name.
struct Row
{
    QVariantList values;
    QStringList names;
    // indexOf gives -1 for an unknown name, and QList::value then returns an invalid QVariant, so
    // a misspelt column reads as null instead of failing.
    QVariant operator[](const char* name) const
    {
        return values.value(names.indexOf(QString::fromUtf8(name)));
    }
    QString text(const char* name) const { return (*this)[name].toString(); }
};

// Prepares the SQL, takes the column names once, then steps through every row copying each
// column's value; an empty result gives an empty list. Nothing is bound, so callers splice values
// into the text, quoting them with db::quoted where needed.
QList<Row> query(db::Connection& connection, const QString& sql)
{
    auto statement = connection.prepare(sql);
    QStringList names;
    for (int i = 0; i < statement->columnCount(); ++i)
        names << statement->columnName(i);
    QList<Row> rows;
    while (statement->step()) {
        Row row{{}, names};
        for (int i = 0; i < statement->columnCount(); ++i)
            row.values << statement->value(i);
        rows << row;
    }
    return rows;
}

// Dates are read as ISO text; a null or non-ISO value gives an invalid QDate, which then fails the
// equality checks against computed dates.
QDate dateOf(const QVariant& value)
{
    return QDate::fromString(value.toString(), Qt::ISODate);
}

// Amounts go through double so stored values compare with the Currency values the lease rules
// compute.
Currency moneyOf(const QVariant& value)
{
    return Currency::fromDouble(value.toDouble());
}

// A copy of the run's demo data folder.
class SeedConsistencyTest : public ::testing::Test
{
protected:
    // Runs once for the whole suite, so all tests read the same copy; the run's own demo folder is
    // never opened directly.
    static void SetUpTestSuite()
    {
        folder = std::make_unique<QTemporaryDir>();
        test::copyDatabases(test::demoDataFolder(), folder->path());
        system = open(SystemDatabaseFile);
        market = open(ApplicationDatabaseFile);
    }
    // The connections are reset before the temporary directory that holds their files.
    static void TearDownTestSuite()
    {
        system.reset();
        market.reset();
        folder.reset();
    }
    // Both the system and the application database are opened with SystemDatabasePassword.
    static std::unique_ptr<db::Connection> open(const QString& name)
    {
        auto connection = std::make_unique<db::Connection>();
        connection->setConnectionString(
            db::ConnectionString::forJetFile(QDir(folder->path()).filePath(name), SystemDatabasePassword));
        connection->open();
        return connection;
    }
    // Field names are upper-cased, and catalogue names are upper-cased before lookup, so the match
    // ignores case; only the application database is consulted.
    static QStringList columnsOf(const QString& table)
    {
        QStringList names;
        for (const auto& field : market->fieldDefinitions(table))
            names << field.name.toUpper();
        return names;
    }

    // Inline statics so the suite-wide folder and connections need no definitions outside the
    // class.
    static inline std::unique_ptr<QTemporaryDir> folder;
    static inline std::unique_ptr<db::Connection> system;
    static inline std::unique_ptr<db::Connection> market;
};

} // namespace

// The catalogue's set names must equal the application database's names from tableNames(true);
// both lists are sorted first, so order does not matter but a missing or duplicated name does.
TEST_F(SeedConsistencyTest, EveryTableAndStoredQueryIsCataloguedWithItsColumns)
{
    QStringList catalogued;
    for (const Row& set : query(*system, QStringLiteral("SELECT 数据集标识 FROM DD_SET")))
        catalogued << set.text("数据集标识");
    QStringList tables = market->tableNames(true);
    tables.sort();
    catalogued.sort();
    EXPECT_EQ(catalogued, tables);

    // Every catalogued item must name a column of its own set, reported as set.item when it does
    // not.
    for (const Row& item : query(*system, QStringLiteral("SELECT 数据集标识, 数据项标识 FROM DD_FLD"))) {
        const QString set = item.text("数据集标识");
        EXPECT_TRUE(columnsOf(set).contains(item.text("数据项标识").toUpper()))
            << set.toStdString() << "." << item.text("数据项标识").toStdString();
    }
    // Items are numbered 1, 2, 3 ... within each set.
    for (const Row& set :
         query(*system, QStringLiteral("SELECT 数据集标识, COUNT(*) AS N, MIN(数据项序号) AS LO, "
                                       "MAX(数据项序号) AS HI FROM DD_FLD GROUP BY 数据集标识"))) {
        // LO 1 and HI equal to the count hold for items numbered 1 to N; a set numbered 1, 2, 4
        // has HI 4 against N 3 and fails.
        EXPECT_EQ(set["LO"].toInt(), 1) << set.text("数据集标识").toStdString();
        EXPECT_EQ(set["HI"].toInt(), set["N"].toInt()) << set.text("数据集标识").toStdString();
    }
}

TEST_F(SeedConsistencyTest, EveryPickListRunsAndAssignsColumnsOfItsSet)
{
    // Items with a non-empty 取值参数 carry a pick list: its SQL is run on the application database,
    // and 赋值参数 lists, comma separated, one target per result column.
    const auto items =
        query(*system, QStringLiteral("SELECT 数据集标识, 数据项标识, 取值参数, 赋值参数 FROM DD_FLD "
                                      "WHERE 取值参数 <> ''"));
    // At least ten pick lists, so the loop below cannot pass on an empty selection.
    ASSERT_GE(items.size(), 10);
    for (const Row& item : items) {
        const std::string where =
            (item.text("数据集标识") + QLatin1Char('.') + item.text("数据项标识")).toStdString();
        auto statement = market->prepare(item.text("取值参数"));
        EXPECT_TRUE(statement->step()) << where << ": the demo data gives every pick list rows";
        const QStringList targets = item.text("赋值参数").split(QLatin1Char(','));
        // One target per result column: "A, NULL, B" needs a three-column query.
        EXPECT_EQ(targets.size(), statement->columnCount()) << where;
        for (const QString& target : targets) {
            const QString field = target.trimmed().toUpper();
            // NULL or blank targets pass a column over; every named target must be a column of the
            // item's own set.
            if (field != QLatin1String("NULL") && !field.isEmpty()) {
                EXPECT_TRUE(columnsOf(item.text("数据集标识")).contains(field)) << where;
            }
        }
    }
}

TEST_F(SeedConsistencyTest, StoredQueriesOpenAndTheIndustryChartHasLabelThenCount)
{
    // Each of these must be a view in the application database and return at least one row.
    for (const char* name : {"SQL_NM_009", "SQL_NM_012", "SQL_NM_0124", "TX_SQL_HY"}) {
        EXPECT_TRUE(market->isView(QLatin1String(name))) << name;
        EXPECT_FALSE(query(*market, QStringLiteral("SELECT * FROM ") + QLatin1String(name)).isEmpty())
            << name;
    }
    const auto slices = query(*market, QStringLiteral("SELECT * FROM TX_SQL_HY"));
    int stalls = 0;
    for (const Row& slice : slices) {
        EXPECT_FALSE(slice.values.at(0).toString().isEmpty());
        // The count may come back as either integer type.
        EXPECT_TRUE(slice.values.at(1).typeId() == QMetaType::LongLong ||
                    slice.values.at(1).typeId() == QMetaType::Int);
        stalls += slice.values.at(1).toInt();
    }
    // The chart's order is pinned: 蔬菜 first and 空摊位 last.
    EXPECT_EQ(slices.first().values.at(0).toString(), QStringLiteral("蔬菜"));
    EXPECT_EQ(slices.last().values.at(0).toString(), QStringLiteral("空摊位"));
    // The slice counts must add up to NM_001's row count.
    EXPECT_EQ(stalls,
              query(*market, QStringLiteral("SELECT COUNT(*) AS N FROM NM_001")).first()["N"].toInt());
}

// The report runs as the area chooser runs it: the macro 管区 empty or "WHERE SSGQ='...'", the script
// through the script runner.
TEST_F(SeedConsistencyTest, StallReportRunsForAllAreasAndForOne)
{
    // Exactly one RB01 report; its SELECT语句 is the script, and its 纸张类型 must match exactly one
    // PAPER row.
    const auto reports = query(*system, QStringLiteral("SELECT * FROM RPT_SET WHERE 报表标识='RB01'"));
    ASSERT_EQ(reports.size(), 1);
    const QString script = reports.first().text("SELECT语句");
    EXPECT_EQ(query(*system, QStringLiteral("SELECT * FROM PAPER WHERE 纸张类型=") +
                                 db::quoted(reports.first().text("纸张类型")))
                  .size(),
              1);

    // RunScript takes no cursor; ScriptTarget points it at this one, and it is set back to null at
    // the end.
    db::QueryCursor report;
    report.setConnection(market.get());
    ScriptTarget = &report;
    // Closes the previous result, sets 管区 to empty for all areas or to a WHERE SSGQ clause with
    // the area quoted, runs the script, and returns every row's SSGQ.
    const auto runFor = [&](const QString& area) {
        report.close();
        MacroTable.setValue(QStringLiteral("管区"),
                            area.isEmpty() ? QString() : QStringLiteral("WHERE SSGQ=") + db::quoted(area));
        RunScript(script);
        QStringList areas;
        for (report.first(); !report.eof(); report.next())
            areas << report.fieldByName(QStringLiteral("SSGQ"))->asString();
        return areas;
    };
    // All areas: at least 150 rows, and every RPT_FLD column of RB01 must be a field of the
    // result.
    const QStringList all = runFor(QString());
    EXPECT_GE(all.size(), 150);
    for (const Row& column :
         query(*system, QStringLiteral("SELECT 数据项标识 FROM RPT_FLD WHERE 报表标识='RB01'")))
        EXPECT_NE(report.findField(column.text("数据项标识")), nullptr)
            << column.text("数据项标识").toStdString();

    const QString area = QStringLiteral("水产区");
    const QStringList one = runFor(area);
    ASSERT_FALSE(one.isEmpty());
    // Fewer rows than for all areas, and every one in 水产区, so the macro did filter.
    EXPECT_LT(one.size(), all.size());
    EXPECT_EQ(one.count(area), one.size());
    // Both globals go back to empty so later tests start with no 管区 clause and no script target.
    MacroTable.setValue(QStringLiteral("管区"), QString());
    ScriptTarget = nullptr;
}

TEST_F(SeedConsistencyTest, BillsHaveTheirBoxesOnTheBand)
{
    // PJ_001 must have 12 boxes and PJ_002 13, read in 数据项序号 order.
    for (const auto& [bill, boxes] : {std::pair{"PJ_001", 12}, std::pair{"PJ_002", 13}}) {
        const auto items =
            query(*system, QStringLiteral("SELECT * FROM BILL_FLD WHERE 票据标识='%1' ORDER BY 数据项序号")
                               .arg(QLatin1String(bill)));
        ASSERT_EQ(items.size(), boxes) << bill;
        for (const Row& item : items) {
            const int left = item["水平位置"].toInt();
            const int top = item["垂直位置"].toInt();
            // A box's first line, one 16-pixel line high and as wide as its characters, fits the 941 x 596
            // band.
            EXPECT_GE(left, 0);
            EXPECT_GE(top, 0);
            // Width is 8 pixels per character: a box at 水平位置 900 with 6 characters ends at 948 and
            // fails.
            EXPECT_LE(left + item["字符个数"].toInt() * 8, 941)
                << bill << " " << item.text("数据项名称").toStdString();
            // Only the first line is checked: 16 pixels below 垂直位置 must stay within 596.
            EXPECT_LE(top + 16, 596);
        }
    }
}

TEST_F(SeedConsistencyTest, UsersCoverTheThreeLevels)
{
    QStringList levels;
    for (const Row& user : query(*system, QStringLiteral("SELECT UserType FROM Users")))
        levels << user.text("UserType");
    levels.sort();
    // Exactly three users, one at each of the three levels.
    QStringList expected{QStringLiteral("管理员级"), QStringLiteral("操作员级"), QStringLiteral("查询用户")};
    expected.sort();
    EXPECT_EQ(levels, expected);
}

// Every stall's TWXH must be the sort key of its TWBH. A free stall has no lease dates or term. An
// occupied one must have the end date, user type and total rent the lease rules compute from its
// start, term and monthly rent.
TEST_F(SeedConsistencyTest, DemoStallsFollowTheLeaseAndSortKeyRules)
{
    const auto stalls = query(*market, QStringLiteral("SELECT * FROM NM_001"));
    ASSERT_GE(stalls.size(), 150);
    int free = 0;
    int dueWithinWeek = 0;
    int ended = 0;
    for (const Row& stall : stalls) {
        const std::string key = (stall.text("SSGQ") + QLatin1Char('/') + stall.text("TWBH")).toStdString();
        EXPECT_EQ(stall.text("TWXH"), market::stallSortKey(stall.text("TWBH"))) << key;
        if (market::isFreeStall(stall.text("YZXM"))) {
            ++free;
            EXPECT_TRUE(stall["KSRQ"].isNull() && stall["JSRQ"].isNull() && stall["ZYQX"].isNull()) << key;
            continue;
        }
        const QDate start = dateOf(stall["KSRQ"]);
        const int months = stall["ZYQX"].toInt();
        const QDate end = dateOf(stall["JSRQ"]);
        EXPECT_EQ(end, market::leaseEndDate(start, months)) << key;
        EXPECT_EQ(stall.text("YHLX"), market::leaseUserType(months)) << key;
        EXPECT_EQ(moneyOf(stall["ZZJ"]), market::leaseTotalRent(moneyOf(stall["YZJG"]), months)) << key;
        EXPECT_LE(start, Today) << key;
        // Both ends inclusive: a lease ending on Today or seven days later counts as due; one
        // ending before Today counts as ended.
        if (end >= Today && end <= Today.addDays(7))
            ++dueWithinWeek;
        if (end < Today)
            ++ended;
    }
    EXPECT_GE(free, 10);
    // At least two thirds occupied, by integer division: 150 stalls need 100 occupied.
    EXPECT_GE(stalls.size() - free, stalls.size() * 2 / 3);
    EXPECT_GE(dueWithinWeek, 3);
    EXPECT_GE(ended, 2);
}

TEST_F(SeedConsistencyTest, DemoOwnersAndApplicantsAreConsistent)
{
    // The industry of every owner and applicant is a row of the industry table, numbered 1, 2, 3 ...
    const auto industries = query(*market, QStringLiteral("SELECT XH, MC FROM NM_004 ORDER BY XH"));
    // XH must run 1, 2, 3 in order, and numbers maps each industry name MC to its number.
    ASSERT_GE(industries.size(), 10);
    QMap<QString, int> numbers;
    for (int i = 0; i < industries.size(); ++i) {
        EXPECT_EQ(industries.at(i)["XH"].toInt(), i + 1);
        numbers[industries.at(i).text("MC")] = i + 1;
    }
    for (const char* sql :
         {"SELECT CSHY, HYXH, SFZH, XB FROM NM_001 WHERE YZXM <> ''",
          "SELECT CSHY, HYXH, SFZH, XB FROM NM_014", "SELECT CSHY, HYXH, SFZH, XB FROM NM_015"}) {
        for (const Row& person : query(*market, QLatin1String(sql))) {
            // numbers.value gives 0 for an industry name not in NM_004, which no HYXH of 1 or more
            // matches.
            EXPECT_EQ(numbers.value(person.text("CSHY")), person["HYXH"].toInt()) << sql;
            const QString id = person.text("SFZH");
            ASSERT_EQ(id.size(), 18) << sql;
            // The check digit is right and the sequence number's parity gives the sex.
            static constexpr int weights[] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
            // The first 17 digits are weighted and summed; the sum mod 11 indexes the character
            // string for the expected 18th character. An odd 17th digit must go with 男, an even
            // one with 女.
            int sum = 0;
            for (int i = 0; i < 17; ++i)
                sum += id.at(i).digitValue() * weights[i];
            EXPECT_EQ(id.at(17), QLatin1Char("10X98765432"[sum % 11])) << id.toStdString();
            EXPECT_EQ(person.text("XB"),
                      id.at(16).digitValue() % 2 ? QStringLiteral("男") : QStringLiteral("女"));
        }
    }
    // Each applicant table must hold at least two distinct SFXH values.
    for (const char* table : {"NM_014", "NM_015"}) {
        const auto flags = query(
            *market,
            QStringLiteral("SELECT SFXH, COUNT(*) AS N FROM %1 GROUP BY SFXH").arg(QLatin1String(table)));
        EXPECT_GE(flags.size(), 2) << table;
    }

    // A name with an apostrophe: db::quoted must escape it so that the owner, receipt and invoice
    // lookups each match.
    const QString obrien = QStringLiteral("欧'布赖恩");
    const QString name = db::quoted(obrien);
    EXPECT_EQ(query(*market, QStringLiteral("SELECT * FROM NM_001 WHERE YZXM=") + name).size(), 1);
    EXPECT_FALSE(query(*market, QStringLiteral("SELECT * FROM NM_009 WHERE JKDW=") + name).isEmpty());
    EXPECT_FALSE(query(*market, QStringLiteral("SELECT * FROM NM_012 WHERE FKF=") + name).isEmpty());
}

TEST_F(SeedConsistencyTest, DemoReceiptsAndInvoicesFitTheirForms)
{
    QStringList fees;
    for (const Row& fee : query(*market, QStringLiteral("SELECT FYMC FROM NM_008")))
        fees << fee.text("FYMC");
    // The fee names must come back in exactly this order.
    EXPECT_EQ(fees, QStringLiteral("卫生费 暖气费 治安费 水费 电费 罚款 定额票").split(QLatin1Char(' ')));

    // Header and line tables, with the most lines a bill may have: NM_009 with NM_010 up to 4,
    // NM_012 with NM_013 up to 3.
    for (const auto& [header, lines, most] :
         {std::tuple{"NM_009", "NM_010", 4}, std::tuple{"NM_012", "NM_013", 3}}) {
        // With the LEFT JOIN, COUNT(L.PJBH) gives 0 for a header that has no lines, so the check
        // of at least 1 catches empty bills.
        const auto counts =
            query(*market, QStringLiteral("SELECT H.PJBH, COUNT(L.PJBH) AS N FROM %1 H LEFT JOIN %2 L "
                                          "ON L.PJBH = H.PJBH GROUP BY H.PJBH")
                               .arg(QLatin1String(header), QLatin1String(lines)));
        EXPECT_GE(counts.size(), 20) << header;
        for (const Row& count : counts) {
            EXPECT_GE(count["N"].toInt(), 1) << header;
            EXPECT_LE(count["N"].toInt(), most) << header;
        }
        // No line may refer to a PJBH missing from its header table.
        const auto orphans =
            query(*market, QStringLiteral("SELECT * FROM %2 WHERE PJBH NOT IN (SELECT PJBH FROM %1)")
                               .arg(QLatin1String(header), QLatin1String(lines)));
        EXPECT_TRUE(orphans.isEmpty()) << lines;
    }
    // Rent lines: the lease term at the monthly rent.
    for (const Row& line : query(*market, QStringLiteral("SELECT * FROM NM_013")))
        EXPECT_EQ(moneyOf(line["JE"]), moneyOf(line["DJ"]) * line["SL"].toInt());
    // A receipt of an earlier owner stays in the table but no longer belongs to the stall's present owner.
    EXPECT_FALSE(query(*market, QStringLiteral("SELECT R.PJBH FROM NM_009 R JOIN NM_001 S ON S.SSGQ = R.SSGQ "
                                               "AND S.TWBH = R.TWBH WHERE R.JKDW <> S.YZXM"))
                     .isEmpty());
}

// Generates a fresh folder for Today and compares three tables with the suite's copy row by row,
// in the order a plain SELECT returns them, so the generator must give equal rows for the same
// day.
TEST_F(SeedConsistencyTest, DemoDataIsTheSameForTheSameDay)
{
    QTemporaryDir again;
    createDataFolder(again.path(), false, test::marketDemo(Today));
    db::Connection other;
    other.setConnectionString(db::ConnectionString::forJetFile(
        QDir(again.path()).filePath(ApplicationDatabaseFile), SystemDatabasePassword));
    other.open();
    for (const char* table : {"NM_001", "NM_010", "NM_015"}) {
        const QString sql = QStringLiteral("SELECT * FROM ") + QLatin1String(table);
        const auto first = query(*market, sql);
        const auto second = query(other, sql);
        // Sizes are asserted first so at(i) stays in range for both lists.
        ASSERT_EQ(first.size(), second.size()) << table;
        for (int i = 0; i < first.size(); ++i)
            EXPECT_EQ(first.at(i).values, second.at(i).values) << table << " row " << i;
    }
}
