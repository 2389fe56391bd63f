// Two windows on one stall's bills, each on its own connection as two programs are: the line
// limit and the bill a line belongs to are what the database holds, not what a window read.
#include "BillFixture.h"
#include "OtherClerk.h"

#include "market/InvoiceBook.h"
#include "market/ReceiptBook.h"
#include "platform/db/Field.h"
#include "platform/error/AppError.h"

#include <functional>
#include <memory>

using namespace dorvex;
using namespace dorvex::market;

namespace {

struct BillKind
{
    const char* name;
    std::function<std::unique_ptr<BillBook>(db::Connection&)> open;
    QString lineTable;
    int limit;
    QString limitMessage;
};

const QList<BillKind>& billKinds()
{
    static const QList<BillKind> kinds{
        {"receipt",
         [](db::Connection& connection) {
             return std::make_unique<ReceiptBook>(connection, QStringLiteral("东区"), QStringLiteral("A1"));
         },
         QStringLiteral("NM_010"), 4, ReceiptLineLimitMessage},
        {"invoice",
         [](db::Connection& connection) {
             return std::make_unique<InvoiceBook>(connection, QStringLiteral("东区"), QStringLiteral("A1"));
         },
         QStringLiteral("NM_013"), 3, InvoiceLineLimitMessage},
    };
    return kinds;
}

class BillTwoWindowsTest : public BillFixture
{
protected:
    // A new bill of this number, saved with no lines yet.
    static void addBill(BillBook& book, const QString& number)
    {
        book.newBill();
        book.bills().fieldByName(QStringLiteral("PJBH"))->setValue(number);
        book.saveBill();
    }

    static void addLine(BillBook& book)
    {
        book.newLine();
        book.saveLine();
    }

    static QString refusal(BillBook& book)
    {
        try {
            addLine(book);
        } catch (const AppError& error) {
            return error.message();
        }
        return QStringLiteral("<saved>");
    }

    qint64 lines(const BillKind& kind, const QString& number)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PJBH='%2'").arg(kind.lineTable, number));
    }
};

} // namespace

TEST_F(BillTwoWindowsTest, TheLineLimitIsCountedInTheDatabaseNotInTheWindowsCopy)
{
    OtherClerk other(dataFolder.path());
    for (const BillKind& kind : billKinds()) {
        SCOPED_TRACE(kind.name);
        const auto mine = kind.open(modules.UserADOConnection);
        addBill(*mine, QStringLiteral("B1"));
        // The other window reads the bill while it has room, then this one fills it.
        const auto theirs = kind.open(other.connection);
        ASSERT_EQ(theirs->currentNumber(), QStringLiteral("B1"));
        while (lines(kind, QStringLiteral("B1")) < kind.limit)
            addLine(*mine);

        EXPECT_EQ(refusal(*theirs), kind.limitMessage);
        EXPECT_TRUE(theirs->lineEditing()) << "the refused line stays as typed";
        EXPECT_EQ(lines(kind, QStringLiteral("B1")), kind.limit);
    }
}

TEST_F(BillTwoWindowsTest, ALineForABillAnotherWindowDeletedIsRefusedNotOrphaned)
{
    OtherClerk other(dataFolder.path());
    for (const BillKind& kind : billKinds()) {
        SCOPED_TRACE(kind.name);
        const auto mine = kind.open(modules.UserADOConnection);
        addBill(*mine, QStringLiteral("D1"));
        addLine(*mine);
        const auto theirs = kind.open(other.connection);
        ASSERT_EQ(theirs->currentNumber(), QStringLiteral("D1"));

        mine->deleteBill();
        EXPECT_EQ(lines(kind, QStringLiteral("D1")), 0) << "the bill's lines went with it";
        EXPECT_EQ(refusal(*theirs), QStringLiteral("票据“D1”已被其他用户删除，这一项费用没有保存。"));
        EXPECT_EQ(lines(kind, QStringLiteral("D1")), 0);
        theirs->discardAll();

        // A later bill that takes the number starts without the other window's line.
        addBill(*mine, QStringLiteral("D1"));
        EXPECT_EQ(lines(kind, QStringLiteral("D1")), 0);
    }
}
