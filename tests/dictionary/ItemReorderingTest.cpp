#include "CatalogueFixture.h"

#include "dictionary/ItemReordering.h"
#include "platform/error/AppError.h"

using namespace dorvex;

namespace {

const QString ItemNo = QStringLiteral("数据项序号");
const QString RequestedNo = QStringLiteral("控件序号");
const QString ItemName = QStringLiteral("数据项标识");

// A set ZZ_R whose items A to E are numbered 1 to 5, or with the numbers given.
class ItemReorderingTest : public CatalogueFixture
{
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        sys(QStringLiteral("INSERT INTO DD_SET (数据集标识) VALUES ('ZZ_R')"));
    }

    void items(const QList<int>& numbers)
    {
        for (int i = 0; i < numbers.size(); ++i)
            sys(QStringLiteral("INSERT INTO DD_FLD (数据集标识, 数据项序号, 控件序号, 数据项标识) VALUES "
                               "('ZZ_R', %1, %1, '%2')")
                    .arg(numbers[i])
                    .arg(QChar('A' + i)));
        reopenCatalogue();
        ASSERT_TRUE(FindDataSet(QStringLiteral("ZZ_R")));
    }

    // Types the requested position into the item and saves it.
    void move(const QString& item, const QVariant& requested)
    {
        ASSERT_TRUE(modules.DD_FLD.locate(ItemName, {item}));
        modules.DD_FLD.edit();
        setText(modules.DD_FLD, RequestedNo, requested);
        SaveItemAtRequestedPosition(modules);
    }

    // The items as stored, in item order: name, then both numbers when they differ.
    QString stored()
    {
        auto statement = modules.SysADOConnection.prepare(
            QStringLiteral("SELECT 数据项标识, 数据项序号, 控件序号 FROM DD_FLD WHERE 数据集标识='ZZ_R' "
                           "ORDER BY 数据项序号"));
        QString order;
        while (statement->step()) {
            order += statement->text(0) + statement->text(1);
            if (statement->text(1) != statement->text(2))
                order += QStringLiteral("/") + statement->text(2);
            order += QStringLiteral(" ");
        }
        return order.trimmed();
    }

    QString current() const { return text(modules.DD_FLD, ItemName); }
};

} // namespace

TEST(ItemOrderTest, TheMovedItemLandsBeforeTheItemHoldingTheRequestedNumber)
{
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

TEST_F(ItemReorderingTest, SavingMovesTheItemRenumbersTheSetAndStandsOnTheRequestedNumber)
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
        sys(QStringLiteral("DELETE FROM DD_FLD WHERE 数据集标识='ZZ_R'"));
        items({1, 2, 3, 4, 5});

        move(c.item, c.requested);

        EXPECT_EQ(stored(), c.order);
        EXPECT_EQ(modules.DD_FLD.state(), db::DataSet::State::Browse);
        EXPECT_EQ(current(), c.current);
        // The cursor shows the stored numbers.
        EXPECT_EQ(text(modules.DD_FLD, ItemNo), text(modules.DD_FLD, RequestedNo));
        EXPECT_EQ(modules.DD_FLD.recordCount(), 5);
    }
}

TEST_F(ItemReorderingTest, AnUnchangedPositionOnlySavesAndLeavesGapsAlone)
{
    items({1, 2, 4, 5});

    ASSERT_TRUE(modules.DD_FLD.locate(ItemName, {QStringLiteral("C")}));
    modules.DD_FLD.edit();
    setText(modules.DD_FLD, QStringLiteral("数据项名称"), QStringLiteral("改名"));
    SaveItemAtRequestedPosition(modules);

    EXPECT_EQ(stored(), QStringLiteral("A1 B2 C4 D5"));
    EXPECT_EQ(sysCount(QStringLiteral("DD_FLD WHERE 数据项标识='C' AND 数据项名称='改名'")), 1);
    EXPECT_EQ(current(), QStringLiteral("C"));

    // The next move closes the gap.
    move(QStringLiteral("D"), 3);
    EXPECT_EQ(stored(), QStringLiteral("A1 B2 D3 C4"));
    EXPECT_EQ(current(), QStringLiteral("D"));
}

TEST_F(ItemReorderingTest, OtherSetsKeepTheirNumbers)
{
    const qint64 before = sysNumber(QStringLiteral("SELECT SUM(数据项序号 * 1000 + 控件序号) FROM DD_FLD"));
    items({1, 2, 3});
    const qint64 added = sysNumber(QStringLiteral("SELECT SUM(数据项序号 * 1000 + 控件序号) FROM DD_FLD"));

    move(QStringLiteral("C"), 1);

    EXPECT_EQ(stored(), QStringLiteral("C1 A2 B3"));
    EXPECT_EQ(sysNumber(QStringLiteral("SELECT SUM(数据项序号 * 1000 + 控件序号) FROM DD_FLD")), added);
    EXPECT_EQ(added - before, 6006);
}

TEST_F(ItemReorderingTest, ARenumberingThatFailsHalfwayLeavesTheNumbersAsTheyWere)
{
    items({1, 2, 3, 4, 5});
    sys(QStringLiteral(
        "CREATE TRIGGER refuse_d BEFORE UPDATE OF 数据项序号 ON DD_FLD WHEN NEW.数据项标识='D' "
        "BEGIN SELECT RAISE(ABORT, 'D refused'); END"));

    EXPECT_THROW(move(QStringLiteral("B"), 4), AppError);

    // The item itself was saved before the renumbering began.
    EXPECT_EQ(stored(), QStringLiteral("A1 B2/4 C3 D4 E5"));
    EXPECT_EQ(modules.DD_FLD.state(), db::DataSet::State::Browse);
    EXPECT_FALSE(modules.DD_FLD.controlsDisabled());
}
