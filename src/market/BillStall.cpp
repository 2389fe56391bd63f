/*
 * Reads one stall's row, looked up by area and number, into a BillStall. It throws AppError naming
 * the stall when no row matches.
 */
#include "market/BillStall.h"

#include "market/MarketNames.h"
#include "platform/db/Field.h"
#include "platform/db/QueryCursor.h"
#include "platform/db/Quote.h"
#include "platform/error/AppError.h"

namespace dorvex::market {

BillStall readBillStall(db::Connection& application, const QString& area, const QString& number)
{
    db::QueryCursor row;
    row.setConnection(&application);
    // Both key values go through db::quoted before being placed in the SQL text.
    row.setSql(QStringLiteral("SELECT * FROM ") + StallTable + QStringLiteral(" WHERE SSGQ=") + db::quoted(area) +
               QStringLiteral(" AND TWBH=") + db::quoted(number));
    row.open();
    if (row.isEmpty())
        throw AppError(QStringLiteral("管区“%1”中没有编号为“%2”的摊位。").arg(area, number));
    // value keeps the raw variant, so a NULL rent or term stays null; text gives the field as a
    // string.
    const auto value = [&row](const char* field) { return row.fieldByName(QLatin1String(field))->value(); };
    const auto text = [&row](const char* field) { return row.fieldByName(QLatin1String(field))->asString(); };
    // An invalid or missing date becomes a null variant below, so leaseStart is never an invalid
    // date.
    const QDate start = row.fieldByName(QStringLiteral("KSRQ"))->asDate();
    return {area,
            number,
            text("TWXH"),
            text("YZXM"),
            start.isValid() ? QVariant(start) : QVariant(),
            value("YZJG"),
            {value("ZYQX"), text("TWLX"), value("TWMJ")}};
}

} // namespace dorvex::market
