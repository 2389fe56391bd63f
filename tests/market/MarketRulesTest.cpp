/*
 * Checks the before-save rules the market registers on the catalogue fixture's database. A row of
 * NM_009 or NM_012 whose PJBH is null, empty or only spaces is refused with
 * market::EmptyBillNumberMessage before any write, and a filled number passes. A table with no
 * market rule, NM_007 here, passes untouched.
 */
#include "dictionary/CatalogueFixture.h"

#include "dictionary/BeforeSaveRules.h"
#include "market/BillNumber.h"
#include "market/MarketRules.h"
#include "platform/db/Field.h"
#include "platform/error/AppError.h"

using namespace dorvex;

namespace {

class MarketRulesTest : public CatalogueFixture
{
protected:
    // The base SetUp runs first, then the database is opened and the rules registered, since
    // ApplyBeforeSaveRule can only find rules that are registered.
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        openApplicationDatabase();
        market::RegisterMarketRules();
    }
};

} // namespace

TEST_F(MarketRulesTest, AReceiptOrInvoiceWithoutNumberIsRefusedInOurWordsBeforeTheEngineSeesIt)
{
    for (const char* table : {"NM_009", "NM_012"}) {
        SCOPED_TRACE(table);
        OpenDataSet(modules.UserADOConnection, modules.UserADOTable, QString::fromLatin1(table), true);
        db::TableCursor& bills = modules.UserADOTable;
        // A null variant, an empty string and whitespace only are each refused.
        for (const QVariant& number : {QVariant(), QVariant(QString()), QVariant(QStringLiteral("  "))}) {
            bills.append();
            bills.fieldByName(QStringLiteral("PJBH"))->setValue(number);
            try {
                ApplyBeforeSaveRule(bills.tableName(), bills);
                ADD_FAILURE() << "a bill without number passed";
            } catch (const AppError& error) {
                EXPECT_EQ(error.message(), market::EmptyBillNumberMessage);
            }
            // cancel drops the appended row so each value starts from a fresh append.
            bills.cancel();
        }
        bills.append();
        bills.fieldByName(QStringLiteral("PJBH"))->setValue(QStringLiteral("0012345"));
        EXPECT_NO_THROW(ApplyBeforeSaveRule(bills.tableName(), bills));
        bills.cancel();
    }
}

TEST_F(MarketRulesTest, OnlyTheMarketsTablesHaveRules)
{
    OpenDataSet(modules.UserADOConnection, modules.UserADOTable, QStringLiteral("NM_007"), true);
    modules.UserADOTable.append();
    EXPECT_NO_THROW(ApplyBeforeSaveRule(QStringLiteral("NM_007"), modules.UserADOTable));
    modules.UserADOTable.cancel();
}
