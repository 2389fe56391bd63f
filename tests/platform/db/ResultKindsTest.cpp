/*
 * Checks that query and table cursors type each column by the declared type of the column it comes
 * from, traced through aliases, views, joins, unions, aggregates and functions. Only expressions
 * with no origin fall back to the kind of their values. It then checks that money keeps exact
 * units through SUM, and that dates display, filter and align as dates. Finally, reading a row's
 * raw cells must give the same display text as reading its values, even for cells that do not fit
 * their column.
 */
#include "StallTableFixture.h"

#include "platform/db/QueryCursor.h"
#include "platform/db/TableCursor.h"
#include "platform/text/Currency.h"

using namespace dorvex;
using namespace dorvex::db;

namespace {

class ResultKindsTest : public StallTableFixture
{
protected:
    void SetUp() override
    {
        StallTableFixture::SetUp();
        connection.execute("CREATE TABLE Area (SSGQ VARCHAR(4), GQMC VARCHAR(20))");
        connection.execute("INSERT INTO Area VALUES ('01', '东区'), ('02', '西区'), ('03', '北区')");
        // JE is MONEY and JFRQ DATE; the values 0.1 and 0.2 let the test check an exact sum.
        connection.execute("CREATE TABLE Fee (FYBH VARCHAR(12), JE MONEY, JFRQ DATE)");
        connection.execute("INSERT INTO Fee VALUES ('F1', 0.1, '2005-06-01'), ('F2', 0.2, '2005-07-01')");
        connection.execute("CREATE VIEW StallArea AS SELECT s.TWBH, s.ZJ AS Rent, s.QSRQ, a.GQMC "
                           "FROM Stall s JOIN Area a ON s.SSGQ = a.SSGQ");
        connection.execute("CREATE VIEW AreaTotal AS SELECT SSGQ, COUNT(*) AS Stalls, SUM(ZJ) AS Rent, "
                           "MAX(QSRQ) AS Latest FROM Stall GROUP BY SSGQ");
        // The first branch's 0 has no origin, so Amount must take JE's kind from the second
        // branch.
        connection.execute("CREATE VIEW Income AS SELECT TWBH AS Code, 0 AS Amount FROM Stall "
                           "UNION ALL SELECT FYBH, JE FROM Fee");
        query.setConnection(&connection);
    }

    void open(const QString& sql)
    {
        query.close();
        query.setSql(sql);
        query.open();
    }

    QueryCursor query;
};

TEST_F(ResultKindsTest, ColumnsTakeTheKindOfWhatTheyComeFromNotOfTheirValues)
{
    struct Case
    {
        const char* sql;
        const char* field;
        FieldKind kind;
    };
    // The values alone would say otherwise in most cases: ZJ holds integers and reals, QSRQ text.
    const QList<Case> cases = {
        {"SELECT * FROM StallArea", "Rent", FieldKind::Currency},
        {"SELECT * FROM StallArea", "QSRQ", FieldKind::Date},
        {"SELECT s.TWBH, a.GQMC, s.ZJ FROM Stall s INNER JOIN Area a ON s.SSGQ = a.SSGQ", "ZJ",
         FieldKind::Currency},
        {"SELECT TWBH, ZJ FROM Stall UNION SELECT FYBH, JE FROM Fee", "ZJ", FieldKind::Currency},
        {"SELECT TWBH, 0 AS Amount FROM Stall UNION ALL SELECT FYBH, JE FROM Fee", "Amount",
         FieldKind::Currency},
        {"SELECT XH AS N FROM Stall UNION SELECT JE FROM Fee", "N", FieldKind::Currency},
        {"SELECT QSRQ AS D FROM Stall UNION SELECT NULL FROM Fee", "D", FieldKind::Date},
        {"SELECT * FROM Income", "Amount", FieldKind::Currency},
        {"SELECT COUNT(*) AS N FROM Stall WHERE 1 = 0", "N", FieldKind::Integer},
        {"SELECT SSGQ, SUM(ZJ) AS Total FROM Stall GROUP BY SSGQ", "Total", FieldKind::Currency},
        {"SELECT SUM(XH) AS Total FROM Stall", "Total", FieldKind::Integer},
        {"SELECT AVG(ZJ) AS Mean, AVG(XH) AS N FROM Stall", "Mean", FieldKind::Currency},
        {"SELECT AVG(ZJ) AS Mean, AVG(XH) AS N FROM Stall", "N", FieldKind::Float},
        {"SELECT MAX(QSRQ) AS Latest FROM Stall", "Latest", FieldKind::Date},
        {"SELECT MIN(s.ZJ) Least FROM Stall AS s WHERE s.ZJ > 1000", "Least", FieldKind::Currency},
        {"SELECT Nz(SUM(ZJ), 0) AS Total FROM Stall WHERE 1 = 0", "Total", FieldKind::Currency},
        {"SELECT IIf(XH > 2, ZJ, 0) AS Part FROM Stall", "Part", FieldKind::Currency},
        {"SELECT CAST(XH AS MONEY) AS Amount FROM Stall", "Amount", FieldKind::Currency},
        {"SELECT * FROM AreaTotal", "Rent", FieldKind::Currency},
        {"SELECT * FROM AreaTotal", "Latest", FieldKind::Date},
        {"SELECT t.Stalls FROM AreaTotal AS t", "Stalls", FieldKind::Integer},
        {"SELECT MAX(x.Latest) AS L FROM (SELECT Latest FROM AreaTotal) AS x", "L", FieldKind::Date},
        // Expressions without an origin: the kind of their values.
        {"SELECT MJ * 2 AS Twice FROM Stall", "Twice", FieldKind::Float},
        {"SELECT XH + 1 AS Next FROM Stall", "Next", FieldKind::Integer},
        {"SELECT TWBH & '号' AS Label FROM Stall", "Label", FieldKind::String},
    };
    // In a UNION, XH with JE gives Currency, so the money branch wins over the integer one. COUNT
    // stays Integer even with no rows. AVG of XH gives Float, while AVG, MIN, SUM, Nz and IIf over
    // ZJ keep Currency.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        open(c.sql);
        EXPECT_EQ(query.fieldByName(c.field)->kind(), c.kind);
    }

    // A table cursor over the grouped view gets the same kinds, and SSGQ keeps size 4 from its
    // declaration.
    TableCursor view;
    view.setConnection(&connection);
    view.setTableName("AreaTotal");
    view.open();
    EXPECT_EQ(view.fieldByName("Stalls")->kind(), FieldKind::Integer);
    EXPECT_EQ(view.fieldByName("Rent")->kind(), FieldKind::Currency);
    EXPECT_EQ(view.fieldByName("Latest")->kind(), FieldKind::Date);
    EXPECT_EQ(view.fieldByName("SSGQ")->size(), 4);
}

TEST_F(ResultKindsTest, AggregatedMoneyStaysExactAndDatesShowFilterAndAlignAsDates)
{
    open("SELECT SSGQ, SUM(ZJ) AS Total, MAX(QSRQ) AS Latest, COUNT(*) AS N FROM Stall GROUP BY SSGQ");
    // Money and integer columns align right, dates left.
    EXPECT_TRUE(query.fieldByName("Total")->alignment() & Qt::AlignRight);
    EXPECT_TRUE(query.fieldByName("N")->alignment() & Qt::AlignRight);
    EXPECT_TRUE(query.fieldByName("Latest")->alignment() & Qt::AlignLeft);
    ASSERT_TRUE(query.locate("SSGQ", {"01"}));
    // Currency units are ten-thousandths: 5505000 units are 550.5, the value the filter below
    // compares with.
    EXPECT_EQ(query.fieldByName("Total")->asCurrency(), Currency::fromUnits(5505000));
    EXPECT_EQ(query.fieldByName("Latest")->value(), QVariant(QDate(2005, 4, 1)));
    // Dates display as yyyy.MM.dd, while the filter takes the #yyyy/MM/dd# literal.
    EXPECT_EQ(query.fieldByName("Latest")->displayText(), "2005.04.01");

    // The filter compares Latest as a date and Total as currency, and only area 01 passes both.
    query.setFilterText("Latest >= #2005/04/01# AND Total = 550.5");
    query.setFiltered(true);
    EXPECT_EQ(column(query, "SSGQ"), QStringList({"01"}));

    // Ten cents and twenty cents add up to thirty, not to the nearest double.
    query.setFiltered(false);
    open("SELECT SUM(JE) AS Total FROM Fee");
    // 3000 units are exactly 0.3, and asString prints no trailing zeros.
    EXPECT_EQ(query.fieldByName("Total")->asCurrency(), Currency::fromUnits(3000));
    EXPECT_EQ(query.fieldByName("Total")->asString(), "0.3");
}

// Exports read stored cells straight to text; every cell must read as the field shows it.
TEST_F(ResultKindsTest, StoredCellsShowAsTheirValues)
{
    // D1 to D4 store values of the wrong type or range: 1e300, the impossible date 2024-02-30,
    // text such as 'abc' and 'soon' where other rows hold numbers, and blank strings.
    connection.execute("INSERT INTO Stall VALUES ('D1', '', '04', 1e300, 0.125, '2024-02-30', 1, 7.5)");
    connection.execute("INSERT INTO Stall VALUES ('D2', ' ', '04', 3, -1, '2024-02-29', 0, -12)");
    connection.execute("INSERT INTO Stall VALUES ('D3', 'x', '04', 'abc', 'n/a', 'soon', 1, '12')");
    connection.execute("INSERT INTO Stall VALUES ('D4', 'y', '04', 2.5, 4, '  ', 1, 1234567)");
    TableCursor stalls;
    stalls.setConnection(&connection);
    stalls.setTableName("Stall");
    stalls.open();
    // Runs once with no display format and once with a numeric one, applied to every field, text
    // and dates included.
    for (const QString& format : {QString(), QStringLiteral("#,##0.00")}) {
        for (int i = 0; i < stalls.fieldCount(); ++i)
            stalls.field(i)->setDisplayFormat(format);
        std::vector<Cell> cells;
        for (int row = 0; row < stalls.recordCount(); ++row) {
            // cellsAt must succeed for every row and fill one raw cell per field.
            ASSERT_TRUE(stalls.cellsAt(row, cells));
            for (int i = 0; i < stalls.fieldCount(); ++i) {
                const Field* field = stalls.field(i);
                // displayTextOf has one overload for a raw cell and one for a value, and any
                // difference in how they read an odd cell shows up here.
                EXPECT_EQ(field->displayTextOf(cells[std::size_t(i)]), field->displayTextOf(stalls.valueAt(row, i)))
                    << "row " << row << ", " << field->name().toStdString() << ", format " << format.toStdString();
            }
        }
    }
}

} // namespace
