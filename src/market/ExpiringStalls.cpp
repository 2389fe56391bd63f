/*
 * Finds the stalls whose lease has ended or ends within the warning days and turns them into the
 * reminder window's summary and list, and into a printout. FindExpiringStalls computes the limit
 * and runs the query on the shared cursor. It then builds each entry with expiringEntry and the
 * header with expiringSummary. expiringListPrintJob takes that result.
 */
#include "market/ExpiringStalls.h"

#include "app/DataModules.h"
#include "dictionary/Catalogue.h"
#include "market/MarketNames.h"
#include "platform/db/Field.h"
#include "platform/print/PlainTextJob.h"
#include "platform/text/ShortDate.h"

namespace dorvex {

QDate expiryLimit(const QDate& today)
{
    return today.addDays(ExpiryWarningDays);
}

QString expiringStallsSql(const QDate& limit)
{
    // The comparison is on or before the limit, so leases already past are listed too, ordered by
    // area, then stall number.
    return QStringLiteral("SELECT * FROM NM_001 WHERE JSRQ<=#") +
           limit.toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral("# ORDER BY SSGQ,TWBH");
}

QString expiringSummary(int count, const QDate& limit)
{
    return QStringLiteral("提示：共有 ") + QString::number(count) + QStringLiteral(" 个摊位在") +
           limit.toString(QStringLiteral("yyyy年MM月dd日")) + QStringLiteral("前到期。");
}

QString expiringEntry(const QString& area, const QString& stall, const QDate& end)
{
    return QStringLiteral("所属管区：") + area + QStringLiteral(" 摊位编号：") + stall +
           QStringLiteral(" 到期时间：") + text::shortDate(end) + QStringLiteral("\r\n");
}

print::PrintJob expiringListPrintJob(const ExpiringStallsList& list, const QDate& printedOn)
{
    return print::plainTextPrintJob(
        ExpiringListPrintTitle, list.text,
        {list.summary, QStringLiteral("打印日期：") + text::shortDate(printedOn)});
}

// The catalogue lookup runs before the query, so it happens whether or not anything is due.
std::optional<ExpiringStallsList> FindExpiringStalls(const QDate& today)
{
    FindDataSet(market::StallTable);
    const QDate limit = expiryLimit(today);
    TDataModules& modules = DataModules();
    db::QueryCursor& query = modules.UserADOQuery;
    // The shared cursor may still be open from another use; it is closed before being rebound to
    // the connection.
    query.close();
    query.setConnection(&modules.UserADOConnection);
    query.setSql(expiringStallsSql(limit));
    query.open();
    if (query.isEmpty()) {
        query.close();
        // It opens again by itself when a data set next needs it.
        modules.UserADOConnection.close();
        return std::nullopt;
    }

    ExpiringStallsList list;
    list.count = query.recordCount();
    list.summary = expiringSummary(list.count, limit);
    // The field handles are looked up once and read on each row as the cursor moves.
    const db::Field* area = query.fieldByName(market::stall::Area);
    const db::Field* stall = query.fieldByName(market::stall::Number);
    const db::Field* end = query.fieldByName(market::stall::LeaseEnd);
    for (query.first(); !query.eof(); query.next()) {
        // Each entry is a line of its own that itself ends with a line break: an empty line follows it.
        list.text +=
            expiringEntry(area->asString(), stall->asString(), end->asDate()) + QStringLiteral("\r\n");
    }
    return list;
}

} // namespace dorvex
