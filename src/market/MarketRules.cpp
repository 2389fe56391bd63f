/*
 * Registers before-save rules: each save of a stall row recomputes its sort key from the stall
 * number. Each save of a receipt or invoice passes its bill number to RequireBillNumber.
 */
#include "market/MarketRules.h"

#include "dictionary/BeforeSaveRules.h"
#include "market/BillNumber.h"
#include "market/MarketNames.h"
#include "market/StallNumber.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"

namespace dorvex::market {

void RegisterMarketRules()
{
    RegisterBeforeSaveRule(StallTable, [](db::DataSet& row) {
        const QString number = row.fieldByName(stall::Number)->asString();
        row.fieldByName(stall::SortKey)->setValue(stallSortKey(number));
    });
    // One capture-free lambda is registered for both bill tables.
    for (const QString& bills : {ReceiptTable, InvoiceTable})
        RegisterBeforeSaveRule(bills, [](db::DataSet& row) {
            RequireBillNumber(row.fieldByName(bill::Number)->value());
        });
}

} // namespace dorvex::market
