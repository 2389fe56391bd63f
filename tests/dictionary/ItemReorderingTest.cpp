/*
 * Tests how saving an item at a typed position renumbers its set, once for data items and once for
 * report columns. ReorderedItems is checked alone on lists of item ids and numbers. The
 * parametrized fixture creates set ZZ_R in the catalogue's set and item tables and fills its
 * items. It then moves one item through the ordered items cursor and SaveItemAtRequestedPosition,
 * and reads the stored numbers back with SQL. The checks cover the stored order, the cursor's
 * record and state, other sets' numbers, and a renumbering that fails partway.
 */
#include "CatalogueFixture.h"

#include "dictionary/ItemReordering.h"
#include "platform/error/AppError.h"

using namespace dorvex;

namespace {

const QString ItemNo = QStringLiteral("数据项序号");
const QString RequestedNo = QStringLiteral("控件序号");
const QString ItemName = QStringLiteral("数据项标识");

// The two catalogues whose items are reordered alike: data items and report columns.
struct ItemCatalogue
{
    const char* name;
    QString setTable;
    QString itemTable;
    QString key;
    // find locates a set by key in the catalogue, and ordered yields the ordered items of the
    // located set.
    bool (*find)(const QString&);
    OrderedItems (*ordered)(TDataModules&);
};

// Lets gtest print the parameter by its name in failure messages.
void PrintTo(const ItemCatalogue& catalogue, std::ostream* out)
{
    *out << catalogue.name;
}

const ItemCatalogue Catalogues[] = {
    {"DataItems", QStringLiteral("DD_SET"), QStringLiteral("DD_FLD"), QStringLiteral("数据集标识"),
     &FindDataSet, &DataSetItems},
    {"ReportColumns", QStringLiteral("RPT_SET"), QStringLiteral("RPT_FLD"), QStringLiteral("报表标识"),
     &FindReport, &ReportColumns},
};

// A set ZZ_R whose items A to E are numbered 1 to 5, or with the numbers given.
class ItemReorderingTest : public CatalogueFixture, public ::testing::WithParamInterface<ItemCatalogue>
{
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        // Creates only the set row; each test adds its items through items().
        sys(QStringLiteral("INSERT INTO %1 (%2) VALUES ('ZZ_R')").arg(GetParam().setTable, GetParam().key));
    }

    // Fetched afresh on each call, so it always reads the catalogue's current ordered items.
    db::DataSet& cursor() { return GetParam().ordered(modules).items; }

    void items(const QList<int>& numbers)
    {
        // Both numbers start equal, and names follow position, so the i-th number given belongs to
        // letter 'A' + i.
        for (int i = 0; i < numbers.size(); ++i)
            sys(QStringLiteral("INSERT INTO %1 (%2, 数据项序号, 控件序号, 数据项标识) VALUES "
                               "('ZZ_R', %3, %3, '%4')")
                    .arg(GetParam().itemTable, GetParam().key)
                    .arg(numbers[i])
                    .arg(QChar('A' + i)));
        // After the direct inserts the catalogue is reopened and ZZ_R located before any item is
        // looked up.
        reopenCatalogue();
        ASSERT_TRUE(GetParam().find(QStringLiteral("ZZ_R")));
    }

    // Types the requested position into the item and saves it.
    void move(const QString& item, const QVariant& requested)
    {
        ASSERT_TRUE(cursor().locate(ItemName, {item}));
        cursor().edit();
        setText(cursor(), RequestedNo, requested);
        SaveItemAtRequestedPosition(GetParam().ordered(modules));
    }

    QString itemsOfZZ_R() const
    {
        return GetParam().itemTable + QStringLiteral(" WHERE ") + GetParam().key + QStringLiteral("='ZZ_R'");
    }

    // The items as stored, in item order: name, then both numbers when they differ.
    QString stored()
    {
        auto statement =
            modules.SysADOConnection.prepare(QStringLiteral("SELECT 数据项标识, 数据项序号, 控件序号 FROM ") +
                                             itemsOfZZ_R() + QStringLiteral(" ORDER BY 数据项序号"));
        QString order;
        while (statement->step()) {
            // An item B with item number 2 and requested number 4 reads "B2/4".
            order += statement->text(0) + statement->text(1);
            if (statement->text(1) != statement->text(2))
                order += QStringLiteral("/") + statement->text(2);
            order += QStringLiteral(" ");
        }
        return order.trimmed();
    }

    QString current() { return text(cursor(), ItemName); }
    qint64 numberSum()
    {
        // Sums over the whole item table, not only ZZ_R, so renumbering any other set changes the
        // total.
        return sysNumber(QStringLiteral("SELECT SUM(数据项序号 * 1000 + 控件序号) FROM ") +
                         GetParam().itemTable);
    }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(, ItemReorderingTest, ::testing::ValuesIn(Catalogues),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ItemOrderTest, TheMovedItemLandsBeforeTheItemHoldingTheRequestedNumber)
{
    // Each ItemPlace pairs an item id with its number, and the result lists ids in their new
    // order.
    const QList<ItemPlace> five{{11, 1}, {12, 2}, {13, 3}, {14, 4}, {15, 5}};
    const QList<ItemPlace> gap{{11, 1}, {12, 2}, {14, 4}, {15, 5}};
    struct Case
    {
        const char* name;
        QList<ItemPlace> items;
        qint64 moved;
        int requested;
        QList<qint64> expected;
    };
    // Moving 12 to 4 lands it before 14, the item that held 4. In the gap case no item holds 3,
    // and 15 lands before 14.
    const std::vector<Case> cases{
        {"4 to 2", five, 14, 2, {11, 14, 12, 13, 15}},
        {"2 to 4: just before old 4", five, 12, 4, {11, 13, 12, 14, 15}},
        {"to 1", five, 15, 1, {15, 11, 12, 13, 14}},
        {"0 is the front", five, 13, 0, {13, 11, 12, 14, 15}},
        {"past the end", five, 11, 9, {12, 13, 14, 15, 11}},
        {"to the last number", five, 11, 5, {12, 13, 14, 11, 15}},
        {"into a gap", gap, 15, 3, {11, 12, 15, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReorderedItems(c.items, c.moved, c.requested), c.expected);
    }
}

TEST_P(ItemReorderingTest, SavingMovesTheItemRenumbersTheSetAndStandsOnTheRequestedNumber)
{
    struct Case
    {
        const char* name;
        QString item;
        QVariant requested;
        QString order;
        QString current;
    };
    const std::vector<Case> cases{
        {"earlier", "D", 2, "A1 D2 B3 C4 E5", "D"},
        {"later: one before, cursor on the item now holding the number", "B", 4, "A1 C2 B3 D4 E5", "D"},
        {"past the end: the cursor stays on the last item", "A", 9, "B1 C2 D3 E4 A5", "A"},
        // No item holds number 0 after the renumbering: the cursor stays on the last item.
        {"0 is the front", "C", 0, "C1 A2 B3 D4 E5", "E"},
        {"empty counts as 0", "E", QVariant(), "E1 A2 B3 C4 D5", "D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Items are recreated for every case, so each move starts from A1 to E5.
        sys(QStringLiteral("DELETE FROM ") + itemsOfZZ_R());
        items({1, 2, 3, 4, 5});

        move(c.item, c.requested);

        EXPECT_EQ(stored(), c.order);
        EXPECT_EQ(cursor().state(), db::DataSet::State::Browse);
        EXPECT_EQ(current(), c.current);
        // The cursor shows the stored numbers.
        EXPECT_EQ(text(cursor(), ItemNo), text(cursor(), RequestedNo));
        EXPECT_EQ(cursor().recordCount(), 5);
    }
}

TEST_P(ItemReorderingTest, AnUnchangedPositionOnlySavesAndLeavesGapsAlone)
{
    // Number 3 is left out, leaving a gap between B and C.
    items({1, 2, 4, 5});

    ASSERT_TRUE(cursor().locate(ItemName, {QStringLiteral("C")}));
    cursor().edit();
    // Changes a field other than the requested number, so the save is not a move.
    setText(cursor(), QStringLiteral("数据项名称"), QStringLiteral("改名"));
    SaveItemAtRequestedPosition(GetParam().ordered(modules));

    EXPECT_EQ(stored(), QStringLiteral("A1 B2 C4 D5"));
    EXPECT_EQ(sysCount(itemsOfZZ_R() + QStringLiteral(" AND 数据项标识='C' AND 数据项名称='改名'")), 1);
    EXPECT_EQ(current(), QStringLiteral("C"));

    // The next move closes the gap.
    move(QStringLiteral("D"), 3);
    // D requested at 3 lands before C, which held 4, and the set is renumbered 1 to 4 with no gap.
    EXPECT_EQ(stored(), QStringLiteral("A1 B2 D3 C4"));
    EXPECT_EQ(current(), QStringLiteral("D"));
}

TEST_P(ItemReorderingTest, OtherSetsKeepTheirNumbers)
{
    const qint64 before = numberSum();
    items({1, 2, 3});
    const qint64 added = numberSum();

    move(QStringLiteral("C"), 1);

    EXPECT_EQ(stored(), QStringLiteral("C1 A2 B3"));
    EXPECT_EQ(numberSum(), added);
    // Three items add 1001 + 2002 + 3003 = 6006 to the sum.
    EXPECT_EQ(added - before, 6006);
}

TEST_P(ItemReorderingTest, ARenumberingThatFailsHalfwayLeavesTheNumbersAsTheyWere)
{
    items({1, 2, 3, 4, 5});
    // Aborts any update of D's item number, so the renumbering fails as soon as it reaches D.
    sys(QStringLiteral("CREATE TRIGGER refuse_d BEFORE UPDATE OF 数据项序号 ON %1 WHEN NEW.数据项标识='D' "
                       "BEGIN SELECT RAISE(ABORT, 'D refused'); END")
            .arg(GetParam().itemTable));

    // Moving B to 4 has to renumber D, so the trigger fires and the save throws AppError.
    EXPECT_THROW(move(QStringLiteral("B"), 4), AppError);

    // The item itself was saved before the renumbering began.
    EXPECT_EQ(stored(), QStringLiteral("A1 B2/4 C3 D4 E5"));
    EXPECT_EQ(cursor().state(), db::DataSet::State::Browse);
    // After the failure the cursor's controls are not left disabled.
    EXPECT_FALSE(cursor().controlsDisabled());
}
