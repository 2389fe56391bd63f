/*
 * Loads the stalls of one market area into MapStall entries for the map, and derives the
 * status-panel counts, hints and messages from them. openStallArea runs the area query and hands
 * the open rows to readMapStalls. readMapStalls copies each row's number, owner hint, industry
 * colour index and lease state as of the given day. The counting, lookup and picture helpers then
 * work only on that vector, while stallRowExists goes back to the database.
 */
#include "market/StallMapArea.h"

#include "app/Folders.h"
#include "market/LeaseRules.h"
#include "market/MarketNames.h"
#include "platform/db/Connection.h"
#include "platform/db/QueryCursor.h"
#include "platform/db/Quote.h"
#include "platform/db/Statement.h"
#include "platform/text/ShortDate.h"

#include <algorithm>

namespace dorvex::market {

namespace {

int wholeNumber(const QVariant& value)
{
    // Whole numbers are clamped to 0..1000000. A text like "3.7" fails the integer read and takes
    // the fraction path, giving 3; negative and unreadable values give 0.
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    if (ok)
        return int(std::clamp<qlonglong>(number, 0, 1000000));
    // A fraction stored where a whole number belongs is read as its whole part.
    const double fraction = value.toDouble(&ok);
    return ok && fraction > 0 ? int(std::min(fraction, 1000000.0)) : 0;
}

} // namespace

QString stallAreaSql(const QString& area)
{
    // The area enters the statement text through db::quoted, because the query is given plain SQL.
    return QStringLiteral("SELECT * FROM ") + StallTable + QStringLiteral(" WHERE SSGQ=") + db::quoted(area) +
           QStringLiteral(" ORDER BY TWXH");
}

QString areaListSql()
{
    return QStringLiteral("SELECT * FROM ") + AreaTable + QStringLiteral(" ORDER BY XH");
}

std::vector<MapStall> openStallArea(db::QueryCursor& query, db::Connection& connection, const QString& area,
                                    const QDate& today)
{
    query.close();
    query.setConnection(&connection);
    query.setSql(stallAreaSql(area));
    query.open();
    return readMapStalls(query, today);
}

std::vector<MapStall> readMapStalls(const db::DataSet& rows, const QDate& today)
{
    // Column positions are looked up once by name, and every row is then read by index.
    const int number = rows.fieldByName(stall::Number)->index();
    const int owner = rows.fieldByName(QStringLiteral("YZXM"))->index();
    const int industryName = rows.fieldByName(QStringLiteral("CSHY"))->index();
    const int industryNumber = rows.fieldByName(QStringLiteral("HYXH"))->index();
    const int end = rows.fieldByName(stall::LeaseEnd)->index();
    const int count = rows.recordCount();
    // A negative record count gives an empty vector rather than a huge size.
    std::vector<MapStall> stalls(std::size_t(std::max(count, 0)));
    for (int row = 0; row < count; ++row) {
        MapStall& stall = stalls[std::size_t(row)];
        stall.number = rows.valueAt(row, number).toString();
        const QString ownerName = rows.valueAt(row, owner).toString();
        stall.leaseEnd = rows.valueAt(row, end).toDate();
        // A row with an empty owner gets no hint, but its end date still feeds the mark and the
        // band.
        if (!ownerName.isEmpty())
            stall.hint = stallHint(ownerName, rows.valueAt(row, industryName).toString(), stall.leaseEnd);
        stall.industry = wholeNumber(rows.valueAt(row, industryNumber));
        stall.free = isFreeStall(ownerName);
        stall.marked = showsExpiryMark(stall.free, stall.leaseEnd, today);
        stall.band = leaseBand(stall.free, stall.leaseEnd, today);
    }
    return stalls;
}

QString stallHint(const QString& owner, const QString& industry, const QDate& end)
{
    if (owner.isEmpty())
        return QString();
    return owner + QStringLiteral("，") + industry + QStringLiteral("，") + text::shortDate(end);
}

StallCounts countStalls(const std::vector<MapStall>& stalls)
{
    StallCounts counts;
    counts.stalls = int(stalls.size());
    for (const MapStall& stall : stalls)
        counts.free += stall.free ? 1 : 0;
    return counts;
}

int lettingRate(const StallCounts& counts)
{
    if (counts.stalls <= 0)
        return 0;
    // (let / all) x 100, rounded half up, in whole numbers so that 2/3 is 67 and 1/8 is 88.
    const qint64 let = counts.stalls - counts.free;
    // Adding the stall count before dividing adds one half. For example, 40 stalls with 1 free
    // give (39 x 200 + 40) / 80 = 98 from 97.5. qint64 keeps the product from overflowing.
    return int((let * 200 + counts.stalls) / (2 * qint64(counts.stalls)));
}

QString stallCountText(int stalls)
{
    return QStringLiteral(" 该区共：%1 个摊位").arg(stalls);
}

QString freeCountText(int free)
{
    return QStringLiteral("空摊位数：%1 个").arg(free);
}

QString lettingRateText(int rate)
{
    return QStringLiteral("摊位出租率：%1%").arg(rate);
}

int findStall(const std::vector<MapStall>& stalls, const QString& number)
{
    for (std::size_t k = 0; k < stalls.size(); ++k)
        if (stalls[k].number == number)
            return int(k);
    return -1;
}

int stallsLaidOutWithoutPicture(const std::vector<MapStall>& stalls)
{
    for (std::size_t k = 0; k < stalls.size(); ++k)
        if (stalls[k].marked)
            return int(k) + 1;
    return int(stalls.size());
}

QString expiryPictureFile()
{
    return programFolder() + QStringLiteral("Message.BMP");
}

QString unreadablePictureMessage(const QString& file)
{
    return QStringLiteral("无法读取图片文件“%1”，后面的摊位没有显示。").arg(file);
}

bool stallRowExists(db::Connection& connection, const QString& area, const QString& number)
{
    connection.ensureOpen();
    // A new statement is prepared on every call, and the row counts as present if step yields a
    // result.
    const auto row = connection.prepare(QStringLiteral("SELECT 1 FROM ") + StallTable +
                                        QStringLiteral(" WHERE SSGQ=? AND TWBH=?"));
    row->bind(1, area);
    row->bind(2, number);
    return row->step();
}

QString stallGoneMessage(const QString& number)
{
    return QStringLiteral("摊位“%1”已不在数据库中（可能已被删除），请重新打开管区。").arg(number);
}

} // namespace dorvex::market
