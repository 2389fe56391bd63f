/*
 * Tests the catalogue lookups and OpenDataSet against the seeded system and application databases.
 * FindDataSet, FindReport and FindBill run from one table of cases that pairs each finder with
 * member pointers to its set and item cursors; a found key becomes current with its items, and an
 * unknown key must throw AppError naming it while the current set stays put. OpenDataSet is
 * checked for sorting by the set's key items, for clearing a filter left on the shared cursor, for
 * leaving the cursor as it was when the set is unknown, and for taking field captions and
 * visibility from the items. catalogueSortedTable builds the table these sorting checks read.
 */
#include "CatalogueFixture.h"

#include "platform/db/Quote.h"
#include "platform/error/AppError.h"

#include <functional>

using namespace dorvex;

namespace {

// One finder with its cursors, the key field, a key the seed holds, one it lacks, and the message
// expected for the missing one.
struct FindCase
{
    const char* name;
    std::function<bool(const QString&)> find;
    // Pointers to members of TDataModules, applied to the fixture's modules with .*.
    db::TableCursor TDataModules::*sets;
    db::TableCursor TDataModules::*items;
    QString key;
    QString known;
    QString unknown;
    QString message;
};

// The report case's unknown key holds a quote and the bill case's is a prefix of a seeded key;
// both must be reported as missing, not matched.
const std::vector<FindCase> FindCases{
    {"data set", FindDataSet, &TDataModules::DD_SET, &TDataModules::DD_FLD, QStringLiteral("数据集标识"),
     QStringLiteral("NM_007"), QStringLiteral("NM_999"),
     QStringLiteral("数据字典中没有标识为“NM_999”的表！")},
    // Identifiers match exactly, capitals included.
    {"data set in small letters", FindDataSet, &TDataModules::DD_SET, &TDataModules::DD_FLD,
     QStringLiteral("数据集标识"), QStringLiteral("NM_001"), QStringLiteral("nm_001"),
     QStringLiteral("数据字典中没有标识为“nm_001”的表！")},
    {"report", FindReport, &TDataModules::RPT_SET, &TDataModules::RPT_FLD, QStringLiteral("报表标识"),
     QStringLiteral("RB01"), QStringLiteral("RB'9"), QStringLiteral("报表描述中没有标识为“RB'9”的报表！")},
    {"bill", FindBill, &TDataModules::BILL_SET, &TDataModules::BILL_FLD, QStringLiteral("票据标识"),
     QStringLiteral("PJ_002"), QStringLiteral("PJ_00"),
     QStringLiteral("票据描述中没有标识为“PJ_00”的记录！")},
};

class CatalogueRoutinesTest : public CatalogueFixture
{
protected:
    // The tables OpenDataSet opens live in the application database, so it is opened as well.
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        openApplicationDatabase();
    }

    // A data set of the application database whose table order is not its key order.
    void catalogueSortedTable(const QString& keyItems)
    {
        // Rows go in as B2, A9, B1, A10; TWBH is text, so in key order A10 comes before A9.
        modules.UserADOConnection.execute(
            QStringLiteral("CREATE TABLE ZZ_SORT (SSGQ VARCHAR(10), TWBH VARCHAR(10))"));
        modules.UserADOConnection.execute(
            QStringLiteral("INSERT INTO ZZ_SORT VALUES ('B', '2'), ('A', '9'), ('B', '1'), ('A', '10')"));
        // Only the identifier and the key-item list are catalogued; reopenCatalogue lets DD_SET
        // see the new row.
        sys(QStringLiteral("INSERT INTO DD_SET (数据集标识, 索引字段) VALUES ('ZZ_SORT', ") +
            db::quoted(keyItems) + QStringLiteral(")"));
        reopenCatalogue();
    }

    // Each row as SSGQ followed by TWBH, read from first to eof.
    QStringList rowsOf(db::DataSet& dataSet)
    {
        QStringList rows;
        for (dataSet.first(); !dataSet.eof(); dataSet.next())
            rows << text(dataSet, QStringLiteral("SSGQ")) + text(dataSet, QStringLiteral("TWBH"));
        return rows;
    }
};

} // namespace

TEST_F(CatalogueRoutinesTest, FindMakesTheRowCurrentWithItsItemsOrNamesTheMissingOneAndStaysPut)
{
    for (const FindCase& find : FindCases) {
        SCOPED_TRACE(find.name);
        // Resolve the case's member pointers on this fixture's modules.
        db::TableCursor& sets = modules.*find.sets;
        db::TableCursor& items = modules.*find.items;

        EXPECT_TRUE(find.find(find.known));
        EXPECT_EQ(text(sets, find.key), find.known);
        EXPECT_GT(items.recordCount(), 0);
        EXPECT_EQ(text(items, find.key), find.known);

        // The unknown key must throw; reaching ADD_FAILURE means it did not.
        try {
            find.find(find.unknown);
            ADD_FAILURE() << "no error for " << find.unknown.toStdString();
        } catch (const AppError& error) {
            EXPECT_EQ(error.message(), find.message);
        }
        // The failed find left the set found before it current.
        EXPECT_EQ(text(sets, find.key), find.known);
    }
}

TEST_F(CatalogueRoutinesTest, OpenDataSetSortsByTheKeyItemsInTheirOrder)
{
    catalogueSortedTable(QStringLiteral("SSGQ,TWBH"));

    OpenDataSet(modules.UserADOConnection, modules.UserADOTable, QStringLiteral("ZZ_SORT"), true);

    // The comma-separated key items become the cursor's semicolon-separated sort fields.
    EXPECT_EQ(modules.UserADOTable.sortFields(), QStringLiteral("SSGQ;TWBH"));
    EXPECT_EQ(rowsOf(modules.UserADOTable), QStringList({"A10", "A9", "B1", "B2"}));
    EXPECT_EQ(text(modules.DD_SET, QStringLiteral("数据集标识")), QStringLiteral("ZZ_SORT"));

    // With false no sort is set and the rows come back in the order they were inserted.
    OpenDataSet(modules.UserADOConnection, modules.UserADOTable, QStringLiteral("ZZ_SORT"), false);
    EXPECT_EQ(modules.UserADOTable.sortFields(), QString());
    EXPECT_EQ(rowsOf(modules.UserADOTable), QStringList({"B2", "A9", "B1", "A10"}));
}

TEST_F(CatalogueRoutinesTest, AFilterLeftOnTheSharedCursorNeitherBreaksNorHidesTheNextOpen)
{
    catalogueSortedTable(QStringLiteral("SSGQ"));
    const struct
    {
        const char* name;
        QString filter;
    } leftOvers[] = {{"naming a field the next table lacks", QStringLiteral("GQMC = '一区'")},
                     {"naming a field it has", QStringLiteral("SSGQ = 'A'")}};
    for (const auto& left : leftOvers) {
        SCOPED_TRACE(left.name);
        // The filter is set on the closed cursor, as an earlier user of it might leave it.
        modules.UserADOTable.close();
        modules.UserADOTable.setFilterText(left.filter);

        OpenDataSet(modules.UserADOConnection, modules.UserADOTable, QStringLiteral("ZZ_SORT"), true);

        // All four rows show and the filter is gone, whether it named a field ZZ_SORT lacks (GQMC)
        // or one it has.
        EXPECT_EQ(modules.UserADOTable.recordCount(), 4);
        EXPECT_TRUE(modules.UserADOTable.filterText().isEmpty());
    }
}

TEST_F(CatalogueRoutinesTest, OpenDataSetLeavesASetWithoutKeyItemsUnsorted)
{
    catalogueSortedTable(QString());

    OpenDataSet(modules.UserADOConnection, modules.UserADOTable, QStringLiteral("ZZ_SORT"), true);

    EXPECT_EQ(modules.UserADOTable.sortFields(), QString());
    EXPECT_EQ(rowsOf(modules.UserADOTable), QStringList({"B2", "A9", "B1", "A10"}));
}

TEST_F(CatalogueRoutinesTest, OpenDataSetOfAnUnknownSetLeavesTheCursorAsItWas)
{
    OpenDataSet(modules.UserADOConnection, modules.UserADOTable, QStringLiteral("NM_007"), true);

    // The wrong connection and an unknown set throw; afterwards the cursor is still open on NM_007
    // with the user connection, and DD_SET is still on NM_007.
    EXPECT_THROW(OpenDataSet(modules.SysADOConnection, modules.UserADOTable, QStringLiteral("NM_999"), true),
                 AppError);

    EXPECT_TRUE(modules.UserADOTable.isActive());
    EXPECT_EQ(modules.UserADOTable.tableName(), QStringLiteral("NM_007"));
    EXPECT_EQ(modules.UserADOTable.connection(), &modules.UserADOConnection);
    EXPECT_EQ(text(modules.DD_SET, QStringLiteral("数据集标识")), QStringLiteral("NM_007"));
}

TEST_F(CatalogueRoutinesTest, CaptionsComeFromTheItemsAndOnlyAnExplicitNoHides)
{
    // TWBH's browse flag is emptied, a row is added for a field the table lacks with an explicit
    // no, YHLX loses its row, and SFZH's row is renamed to small letters.
    sys(QStringLiteral("UPDATE DD_FLD SET 浏览性=NULL WHERE 数据集标识='NM_001' AND 数据项标识='TWBH'"));
    sys(QStringLiteral("INSERT INTO DD_FLD (数据集标识, 数据项序号, 数据项标识, 数据项名称, 浏览性) "
                       "VALUES ('NM_001', 99, 'NOSUCH', '无此字段', 0)"));
    sys(QStringLiteral("DELETE FROM DD_FLD WHERE 数据集标识='NM_001' AND 数据项标识='YHLX'"));
    // Field names match without regard to case.
    sys(QStringLiteral(
        "UPDATE DD_FLD SET 数据项标识='sfzh' WHERE 数据集标识='NM_001' AND 数据项标识='SFZH'"));
    reopenCatalogue();

    OpenDataSet(modules.UserADOConnection, modules.UserADOTable, QStringLiteral("NM_001"), true);

    struct Expected
    {
        const char* field;
        QString caption;
        bool visible;
    };
    const std::vector<Expected> expected{
        {"SSGQ", QStringLiteral("所属管区"), true},  // browsable
        {"TWBH", QStringLiteral("摊位编号"), true},  // empty: stays visible
        {"TWXH", QStringLiteral("摊位序号"), false}, // explicit no
        {"SFZH", QStringLiteral("身份证号"), true},
        {"YHLX", QStringLiteral("YHLX"), true}, // not listed: its own name
    };
    for (const Expected& field : expected) {
        SCOPED_TRACE(field.field);
        // NOSUCH names no field of the table, so only the real fields are looked up.
        const db::Field* shown = modules.UserADOTable.fieldByName(QString::fromLatin1(field.field));
        EXPECT_EQ(shown->displayLabel(), field.caption);
        EXPECT_EQ(shown->isVisible(), field.visible);
    }
}

TEST_F(CatalogueRoutinesTest, CaptionsOfAnUnknownSetChangeNothing)
{
    OpenDataSet(modules.UserADOConnection, modules.UserADOTable, QStringLiteral("NM_001"), true);
    ASSERT_TRUE(FindDataSet(QStringLiteral("NM_007")));
    // A label set by hand, to see that it survives.
    modules.UserADOTable.fieldByName(QStringLiteral("SSGQ"))->setDisplayLabel(QStringLiteral("管区"));

    // For an unknown set this must return without throwing and change no label, no visibility and
    // not the current DD_SET row.
    ApplyItemCaptions(modules.UserADOTable, QStringLiteral("NM_999"));

    EXPECT_EQ(modules.UserADOTable.fieldByName(QStringLiteral("SSGQ"))->displayLabel(),
              QStringLiteral("管区"));
    EXPECT_FALSE(modules.UserADOTable.fieldByName(QStringLiteral("TWXH"))->isVisible());
    EXPECT_EQ(text(modules.DD_SET, QStringLiteral("数据集标识")), QStringLiteral("NM_007"));
}
