/*
 * Tests the rules attached to the catalogue cursors that keep each set's items in step with it,
 * for the set and item tables of data sets, reports and bills. Families names each pair's cursors
 * as member pointers, its tables and key, a seeded set with items, and the defaults new rows must
 * get, and most tests loop over it. Changes go through the cursors while results are counted with
 * raw queries, so a rule that changed only what a cursor shows would be caught. Covered are item
 * numbering and NextItemNo, renames that carry the items along or fail with nothing changed, the
 * key remembered between edit and post, set deletes, and the reset of requested positions when
 * item cursors open.
 */
#include "CatalogueFixture.h"

#include "dictionary/CatalogueRules.h"
#include "platform/db/Quote.h"
#include "platform/error/AppError.h"

#include <QSignalSpy>
#include <map>

using namespace dorvex;

namespace {

// One set table with its items, as the tests drive it.
struct Family
{
    const char* name;
    db::TableCursor TDataModules::*sets;
    db::TableCursor TDataModules::*items;
    QString setTable;
    QString itemTable;
    QString key;
    // A set of the seed that has items.
    QString seeded;
    // What a new item holds besides its set and number.
    std::map<QString, QString> itemDefaults;
    // What a new set holds.
    std::map<QString, QString> setDefaults;
};

const QString DataSetKey = QStringLiteral("数据集标识");
const QString ItemNumber = QStringLiteral("数据项序号");
// Requested-position column; BILL_FLD lacks it, see hasRequestedPosition.
const QString RequestedPosition = QStringLiteral("控件序号");

// Defaults are compared as text, so flags read True or False and empty names read as empty
// strings.
const std::vector<Family> Families{
    {"data sets",
     &TDataModules::DD_SET,
     &TDataModules::DD_FLD,
     QStringLiteral("DD_SET"),
     QStringLiteral("DD_FLD"),
     DataSetKey,
     QStringLiteral("NM_001"),
     {{QStringLiteral("数据类型"), QStringLiteral("字符型")},
      {QStringLiteral("控件类型"), QStringLiteral("文本型")},
      {QStringLiteral("编辑性"), QStringLiteral("True")},
      {QStringLiteral("浏览性"), QStringLiteral("True")},
      {QStringLiteral("定位性"), QStringLiteral("False")}},
     {{QStringLiteral("数据集类别"), QStringLiteral("系统应用表")},
      {QStringLiteral("对象名"), QStringLiteral("Varnolt.MDB")}}},
    {"reports",
     &TDataModules::RPT_SET,
     &TDataModules::RPT_FLD,
     QStringLiteral("RPT_SET"),
     QStringLiteral("RPT_FLD"),
     QStringLiteral("报表标识"),
     QStringLiteral("RB01"),
     {{QStringLiteral("对齐方式"), QStringLiteral("左对齐")}},
     {{QStringLiteral("报表名称"), QString()}}},
    {"bills",
     &TDataModules::BILL_SET,
     &TDataModules::BILL_FLD,
     QStringLiteral("BILL_SET"),
     QStringLiteral("BILL_FLD"),
     QStringLiteral("票据标识"),
     QStringLiteral("PJ_001"),
     {{QStringLiteral("数据项名称"), QString()}},
     {{QStringLiteral("票据名称"), QString()}}},
};

// The bill item table is the only one of the three without a requested-position column.
bool hasRequestedPosition(const Family& family)
{
    return family.itemTable != QStringLiteral("BILL_FLD");
}

class CatalogueRulesTest : public CatalogueFixture
{
protected:
    // Resolve a family's member pointers on the fixture's modules.
    db::TableCursor& sets(const Family& family) { return modules.*family.sets; }
    db::TableCursor& items(const Family& family) { return modules.*family.items; }

    // Counts one set's items straight from the database; quoted turns the key into an SQL literal.
    qint64 itemCount(const Family& family, const QString& key)
    {
        return sysCount(family.itemTable + QStringLiteral(" WHERE ") + family.key + QStringLiteral("=") +
                        db::quoted(key));
    }

    // Append, set the key and post: the set rules run on the post.
    void appendSet(const Family& family, const QString& key)
    {
        sets(family).append();
        setText(sets(family), family.key, key);
        sets(family).post();
    }

    // ASSERT inside a helper ends only the helper, so a test goes on after a failed locate.
    void locateSet(const Family& family, const QString& key)
    {
        ASSERT_TRUE(sets(family).locate(family.key, {key})) << family.name << " " << key.toStdString();
    }

    void renameCurrentSet(const Family& family, const QString& key)
    {
        sets(family).edit();
        setText(sets(family), family.key, key);
        sets(family).post();
    }

    // Every item the cursor shows carries the key.
    void expectItemsShownOf(const Family& family, const QString& key, qint64 count)
    {
        db::TableCursor& shown = items(family);
        EXPECT_EQ(shown.recordCount(), count) << family.name;
        // Reads the key column of each row the item cursor holds by row index, without moving the
        // cursor.
        const int column = shown.fieldByName(family.key)->index();
        for (int row = 0; row < shown.recordCount(); ++row)
            EXPECT_EQ(shown.valueAt(row, column).toString(), key) << family.name;
    }
};

} // namespace

TEST_F(CatalogueRulesTest, NewSetsAndItemsGetTheirDefaultsAndItemsAreNumberedFromOne)
{
    for (const Family& family : Families) {
        SCOPED_TRACE(family.name);
        // Counted first, so appending a new set must leave other sets' items untouched.
        const qint64 allItems = sysCount(family.itemTable);
        appendSet(family, QStringLiteral("ZZ_NEW"));

        // The new set is current under its identifier; nobody else's items moved.
        EXPECT_EQ(text(sets(family), family.key), QStringLiteral("ZZ_NEW"));
        for (const auto& [field, value] : family.setDefaults)
            EXPECT_EQ(text(sets(family), field), value) << field.toStdString();
        // A new set shows no items.
        EXPECT_TRUE(items(family).isEmpty());
        EXPECT_EQ(sysCount(family.itemTable), allItems);

        // Two appended items get numbers 1 and 2, the same requested positions where the table has
        // them, the new set's key and the family's item defaults.
        for (int expected = 1; expected <= 2; ++expected) {
            items(family).append();
            items(family).post();
            EXPECT_EQ(text(items(family), family.key), QStringLiteral("ZZ_NEW"));
            EXPECT_EQ(items(family).fieldByName(ItemNumber)->asInteger(), expected);
            if (hasRequestedPosition(family)) {
                EXPECT_EQ(items(family).fieldByName(RequestedPosition)->asInteger(), expected);
            }
            for (const auto& [field, value] : family.itemDefaults)
                EXPECT_EQ(text(items(family), field), value) << field.toStdString();
        }
        EXPECT_EQ(itemCount(family, QStringLiteral("ZZ_NEW")), 2);
        // NextItemNo holds the last number given, 2 after the second item.
        EXPECT_EQ(NextItemNo, 2);
    }
}

TEST_F(CatalogueRulesTest, AnItemIsNumberedAfterTheLastOneOfItsSetWhereverTheCursorsWere)
{
    for (const Family& family : Families) {
        SCOPED_TRACE(family.name);
        // Raw inserts in the scrambled order 3, 1, 5, 2, 4, read only after reopenCatalogue.
        sys(QStringLiteral("INSERT INTO %1 (%2) VALUES ('ZZ_FIVE')").arg(family.setTable, family.key));
        for (int number : {3, 1, 5, 2, 4})
            sys(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES ('ZZ_FIVE', %4)")
                    .arg(family.itemTable, family.key, ItemNumber)
                    .arg(number));
    }
    reopenCatalogue();

    for (const Family& family : Families) {
        SCOPED_TRACE(family.name);
        // Moving to ZZ_FIVE, away to the seeded set and back, then to the first item: the next
        // number must still come from the set's maximum, 5, not from the cursor's row.
        locateSet(family, QStringLiteral("ZZ_FIVE"));
        locateSet(family, family.seeded);
        locateSet(family, QStringLiteral("ZZ_FIVE"));
        items(family).first();

        // insert rather than append also gets number 6.
        items(family).insert();
        items(family).post();

        EXPECT_EQ(items(family).fieldByName(ItemNumber)->asInteger(), 6);
        EXPECT_EQ(itemCount(family, QStringLiteral("ZZ_FIVE")), 6);
    }
}

TEST_F(CatalogueRulesTest, MovingTheDataSetsPutsTheItemsOnTheLastAndNotesItsNumber)
{
    ASSERT_TRUE(FindDataSet(QStringLiteral("NM_007")));
    // The test relies on NM_007's items being numbered 1 to n, so the last number equals the
    // count.
    EXPECT_EQ(NextItemNo, sysCount(QStringLiteral("DD_FLD WHERE 数据集标识='NM_007'")));
    ASSERT_TRUE(FindDataSet(QStringLiteral("NM_001")));
    // For NM_001 it is the highest number, and the item cursor is left on its last row.
    EXPECT_EQ(NextItemNo,
              sysNumber(QStringLiteral("SELECT MAX(数据项序号) FROM DD_FLD WHERE 数据集标识='NM_001'")));
    EXPECT_EQ(modules.DD_FLD.recNo(), modules.DD_FLD.recordCount());

    // A set without items gives 0.
    appendSet(Families[0], QStringLiteral("ZZ_EMPTY"));
    EXPECT_EQ(NextItemNo, 0);
}

TEST_F(CatalogueRulesTest, RenamingASetMovesItsItemsAndStaysOnIt)
{
    for (const Family& family : Families) {
        SCOPED_TRACE(family.name);
        const qint64 allItems = sysCount(family.itemTable);
        locateSet(family, family.seeded);
        const qint64 count = itemCount(family, family.seeded);
        ASSERT_GT(count, 0);

        renameCurrentSet(family, QStringLiteral("ZZ_RENAMED"));

        EXPECT_EQ(itemCount(family, family.seeded), 0);
        EXPECT_EQ(itemCount(family, QStringLiteral("ZZ_RENAMED")), count);
        EXPECT_EQ(sysCount(family.itemTable), allItems);
        EXPECT_EQ(text(sets(family), family.key), QStringLiteral("ZZ_RENAMED"));
        expectItemsShownOf(family, QStringLiteral("ZZ_RENAMED"), count);
        // After a successful post no key stays remembered for this cursor.
        EXPECT_EQ(modules.attached<CatalogueRules>()->rememberedKey(sets(family)), QString());
    }
}

TEST_F(CatalogueRulesTest, IdentifiersWithQuotesRenameAndDeleteSafely)
{
    const Family& family = Families[0];
    locateSet(family, QStringLiteral("NM_001"));
    const qint64 count = itemCount(family, QStringLiteral("NM_001"));

    // Keys with single quotes must reach the item update as literal text, both when renaming from
    // a plain key and when renaming from a quoted one.
    renameCurrentSet(family, QStringLiteral("O'NM"));
    EXPECT_EQ(itemCount(family, QStringLiteral("O'NM")), count);
    EXPECT_EQ(text(modules.DD_SET, DataSetKey), QStringLiteral("O'NM"));

    renameCurrentSet(family, QStringLiteral("O'NM'2"));
    EXPECT_EQ(itemCount(family, QStringLiteral("O'NM")), 0);
    EXPECT_EQ(itemCount(family, QStringLiteral("O'NM'2")), count);
    expectItemsShownOf(family, QStringLiteral("O'NM'2"), count);

    // Deleting the set removes its items and its row; 'O''NM''2' is the SQL spelling of O'NM'2.
    modules.DD_SET.deleteRecord();
    EXPECT_EQ(itemCount(family, QStringLiteral("O'NM'2")), 0);
    EXPECT_EQ(sysCount(QStringLiteral("DD_SET WHERE 数据集标识='O''NM''2'")), 0);
}

TEST_F(CatalogueRulesTest, EditingOnlyTheNameRunsNoStatementAndReopensNothing)
{
    ASSERT_TRUE(FindDataSet(QStringLiteral("NM_001")));
    // A reopened DD_FLD would set this back to the item number.
    sys(QStringLiteral("UPDATE DD_FLD SET 控件序号=99 WHERE 数据集标识='NM_001' AND 数据项序号=1"));
    // Counted to show that neither data source's active state changed during the post.
    QSignalSpy setsReopened(&modules.Source_DD_SET, &db::DataSource::activeChanged);
    QSignalSpy itemsReopened(&modules.Source_DD_FLD, &db::DataSource::activeChanged);

    modules.DD_SET.edit();
    setText(modules.DD_SET, QStringLiteral("数据集名称"), QStringLiteral("摊位"));
    modules.DD_SET.post();

    EXPECT_EQ(setsReopened.count(), 0);
    EXPECT_EQ(itemsReopened.count(), 0);
    // The 99 survived, so DD_FLD was not reopened.
    EXPECT_EQ(sysCount(QStringLiteral("DD_FLD WHERE 控件序号=99")), 1);
    EXPECT_EQ(sysCount(QStringLiteral("DD_SET WHERE 数据集名称='摊位'")), 1);
    EXPECT_EQ(text(modules.DD_SET, DataSetKey), QStringLiteral("NM_001"));
}

TEST_F(CatalogueRulesTest, ACancelledEditLeavesNoKeyBehindForTheNextInsert)
{
    const qint64 count = sysCount(QStringLiteral("DD_FLD WHERE 数据集标识='NM_001'"));
    ASSERT_TRUE(FindDataSet(QStringLiteral("NM_001")));
    modules.DD_SET.edit();
    // Edit remembers the key the set had; cancel forgets it.
    EXPECT_EQ(modules.attached<CatalogueRules>()->rememberedKey(modules.DD_SET), QStringLiteral("NM_001"));
    setText(modules.DD_SET, QStringLiteral("数据集名称"), QStringLiteral("未保存"));
    modules.DD_SET.cancel();
    EXPECT_EQ(modules.attached<CatalogueRules>()->rememberedKey(modules.DD_SET), QString());

    // With nothing remembered, the append moves no items: NM_001 keeps all of its items and ZZ_B
    // gets none.
    appendSet(Families[0], QStringLiteral("ZZ_B"));

    EXPECT_EQ(sysCount(QStringLiteral("DD_FLD WHERE 数据集标识='NM_001'")), count);
    EXPECT_EQ(sysCount(QStringLiteral("DD_FLD WHERE 数据集标识='ZZ_B'")), 0);
    EXPECT_EQ(text(modules.DD_SET, DataSetKey), QStringLiteral("ZZ_B"));
}

TEST_F(CatalogueRulesTest, AnEditPendingOnOneSetCursorKeepsItsKeyWhileAnotherPosts)
{
    const qint64 columns = sysCount(QStringLiteral("RPT_FLD WHERE 报表标识='RB01'"));
    ASSERT_TRUE(FindReport(QStringLiteral("RB01")));
    // RPT_SET in Edit remembers RB01 while DD_SET appends and posts; keys are kept per cursor, so
    // the later rename of RB01 to RB02 still moves its columns.
    modules.RPT_SET.edit();
    appendSet(Families[0], QStringLiteral("ZZ_B"));
    EXPECT_EQ(sysCount(QStringLiteral("DD_FLD WHERE 数据集标识='ZZ_B'")), 0);

    setText(modules.RPT_SET, QStringLiteral("报表标识"), QStringLiteral("RB02"));
    modules.RPT_SET.post();

    EXPECT_EQ(sysCount(QStringLiteral("RPT_FLD WHERE 报表标识='RB02'")), columns);
    EXPECT_EQ(sysCount(QStringLiteral("RPT_FLD WHERE 报表标识='RB01'")), 0);
}

TEST_F(CatalogueRulesTest, ARenameThatFailsLeavesTheSetAndItsItemsAsTheyWere)
{
    struct Case
    {
        const char* name;
        QString newKey;
        QString before;
        QString after;
        QString newName = {}; // typed with the new identifier when set
    };
    // A duplicate key, a trigger refusing every DD_FLD update, and one refusing the set row's name
    // change after key and items would already have moved; before and after hold the trigger
    // statements.
    const std::vector<Case> cases{
        {"identifier of another set", QStringLiteral("NM_007"), QString(), QString()},
        {"items refuse the change", QStringLiteral("NM_0001"),
         QStringLiteral(
             "CREATE TRIGGER ZZ_REFUSE BEFORE UPDATE ON DD_FLD BEGIN SELECT RAISE(ABORT, '锁定'); END"),
         QStringLiteral("DROP TRIGGER ZZ_REFUSE")},
        // The key and the items have moved when the rest of the row is written and refused.
        {"the row's other values are refused", QStringLiteral("NM_0001"),
         QStringLiteral("CREATE TRIGGER ZZ_REFUSE BEFORE UPDATE OF 数据集名称 ON DD_SET "
                        "BEGIN SELECT RAISE(ABORT, '锁定'); END"),
         QStringLiteral("DROP TRIGGER ZZ_REFUSE"), QStringLiteral("新名称")},
    };
    const qint64 count = sysCount(QStringLiteral("DD_FLD WHERE 数据集标识='NM_001'"));
    const qint64 allItems = sysCount(QStringLiteral("DD_FLD"));
    for (const Case& failing : cases) {
        SCOPED_TRACE(failing.name);
        if (!failing.before.isEmpty())
            sys(failing.before);
        ASSERT_TRUE(FindDataSet(QStringLiteral("NM_001")));
        modules.DD_SET.edit();
        setText(modules.DD_SET, DataSetKey, failing.newKey);
        if (!failing.newName.isEmpty())
            setText(modules.DD_SET, QStringLiteral("数据集名称"), failing.newName);

        // Each failure comes out of post as AppError.
        EXPECT_THROW(modules.DD_SET.post(), AppError);

        // Everything is rolled back: the cursor is still in Edit with the new key typed, NM_001
        // and its items are where they were, the item total is unchanged and no transaction is
        // left open.
        EXPECT_EQ(modules.DD_SET.state(), db::DataSet::State::Edit);
        EXPECT_EQ(text(modules.DD_SET, DataSetKey), failing.newKey);
        EXPECT_EQ(sysCount(QStringLiteral("DD_SET WHERE 数据集标识='NM_001'")), 1);
        EXPECT_EQ(sysCount(QStringLiteral("DD_FLD WHERE 数据集标识='NM_001'")), count);
        EXPECT_EQ(sysCount(QStringLiteral("DD_FLD")), allItems);
        EXPECT_FALSE(modules.SysADOConnection.inTransaction());
        // The trigger is dropped before cancel so the next case starts without it.
        if (!failing.after.isEmpty())
            sys(failing.after);
        modules.DD_SET.cancel();
    }

    // Once nothing is in the way, the same rename goes through.
    renameCurrentSet(Families[0], QStringLiteral("NM_0001"));
    EXPECT_EQ(sysCount(QStringLiteral("DD_FLD WHERE 数据集标识='NM_0001'")), count);
}

TEST_F(CatalogueRulesTest, DeletingASetDeletesItsItemsAndAnItemBeingTyped)
{
    for (const Family& family : Families) {
        SCOPED_TRACE(family.name);
        const qint64 allItems = sysCount(family.itemTable);
        locateSet(family, family.seeded);
        const qint64 count = itemCount(family, family.seeded);
        // An item appended and typed into but not posted.
        items(family).append();
        setText(items(family), QStringLiteral("数据项名称"), QStringLiteral("正在输入"));

        // Deleting the set removes its stored items and its row and drops the unposted item, so
        // the item cursor is no longer editing.
        sets(family).deleteRecord();

        EXPECT_EQ(itemCount(family, family.seeded), 0);
        EXPECT_EQ(sysCount(family.itemTable), allItems - count);
        EXPECT_EQ(sysCount(family.setTable + QStringLiteral(" WHERE ") + family.key + QStringLiteral("=") +
                           db::quoted(family.seeded)),
                  0);
        EXPECT_FALSE(items(family).isEditing());
    }
}

TEST_F(CatalogueRulesTest, OpeningTheItemCursorsSetsEveryRequestedPositionBackToTheItemNumber)
{
    ASSERT_TRUE(FindDataSet(QStringLiteral("NM_001")));
    // After FindDataSet the item cursor is on NM_001's last item, whose requested position is set
    // to 1 through the cursor.
    modules.DD_FLD.edit();
    setText(modules.DD_FLD, RequestedPosition, 1);
    modules.DD_FLD.post();
    sys(QStringLiteral("UPDATE DD_FLD SET 控件序号=99 WHERE 数据集标识='NM_007'"));
    sys(QStringLiteral("UPDATE RPT_FLD SET 控件序号=0"));
    // More than one mismatch, so the reopen has several rows to correct.
    ASSERT_GT(sysCount(QStringLiteral("DD_FLD WHERE 控件序号<>数据项序号")), 1);

    // Closing and opening each item cursor resets every requested position in the table to its
    // item number, other sets' rows included, and leaves none NULL.
    for (db::TableCursor* cursor : {&modules.DD_FLD, &modules.RPT_FLD}) {
        cursor->close();
        cursor->open();
    }

    EXPECT_EQ(sysCount(QStringLiteral("DD_FLD WHERE 控件序号<>数据项序号 OR 控件序号 IS NULL")), 0);
    EXPECT_EQ(sysCount(QStringLiteral("RPT_FLD WHERE 控件序号<>数据项序号 OR 控件序号 IS NULL")), 0);
    EXPECT_EQ(modules.DD_FLD.fieldByName(RequestedPosition)->asInteger(),
              modules.DD_FLD.fieldByName(ItemNumber)->asInteger());
}
