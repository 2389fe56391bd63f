/*
 * Compares who holds a stall, as a window last saw it, with the stall's row in the database, and
 * wraps the owner form's saves so that the check and the write share one transaction.
 * StallHolderReader keeps one prepared statement for many lookups; readStallHolder and
 * requireStallHolder use it for a single stall. postStallOwner and clearShownStallOwner run the
 * check against the area and number of the current row.
 */
#include "market/StallHolder.h"

#include "market/LeaseRules.h"
#include "market/MarketNames.h"
#include "market/OwnerRules.h"
#include "market/StallMapArea.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSet.h"
#include "platform/db/Statement.h"
#include "platform/error/AppError.h"

namespace dorvex::market {

namespace {

const QString IdNumber = QStringLiteral("SFZH");
const QString OwnerName = QStringLiteral("YZXM");

void requireShownHolder(db::Connection& connection, const db::DataSet& stalls, const StallHolder& shown)
{
    // Area and number come from the current row, so the data set must still be positioned on the
    // stall being saved.
    requireStallHolder(connection, stalls.fieldByName(QStringLiteral("SSGQ"))->asString(),
                       stalls.fieldByName(QStringLiteral("TWBH"))->asString(), shown);
}

} // namespace

bool StallHolder::isFree() const
{
    return isFreeStall(name);
}

bool sameHolder(const StallHolder& a, const StallHolder& b)
{
    // A free stall matches only another free one: free and let always differ, and two free stalls
    // match even when their leftover identity numbers differ.
    if (a.isFree() || b.isFree())
        return a.isFree() && b.isFree();
    return a.name == b.name && a.idNumber == b.idNumber;
}

StallHolder stallHolderOf(const db::DataSet& stalls)
{
    return {stalls.fieldByName(IdNumber)->asString(), stalls.fieldByName(OwnerName)->asString()};
}

StallHolderReader::StallHolderReader(db::Connection& connection)
{
    connection.ensureOpen();
    statement_ = connection.prepare(QStringLiteral("SELECT SFZH, YZXM FROM ") + StallTable +
                                    QStringLiteral(" WHERE SSGQ=? AND TWBH=?"));
}

StallHolderReader::~StallHolderReader() = default;

std::optional<StallHolder> StallHolderReader::holderOf(const QString& area, const QString& number)
{
    statement_->bind(1, area);
    statement_->bind(2, number);
    std::optional<StallHolder> holder;
    if (statement_->step())
        holder = StallHolder{statement_->value(0).toString(), statement_->value(1).toString()};
    // The reset after each lookup lets the same statement be bound again for the next stall.
    statement_->reset();
    return holder;
}

std::optional<StallHolder> readStallHolder(db::Connection& connection, const QString& area,
                                           const QString& number)
{
    // This reader is built for a single lookup and prepares its statement on every call; a loop
    // should keep one StallHolderReader instead.
    return StallHolderReader(connection).holderOf(area, number);
}

QString stallTakenMessage(const QString& area, const QString& number, const StallHolder& now)
{
    const QString what = now.isFree()
                             ? QStringLiteral("已被其他用户注销")
                             : QStringLiteral("已被其他用户登记（业主：%1）").arg(now.name.trimmed());
    return QStringLiteral("摊位 %1 %2 %3，这里的修改没有保存，输入的内容仍在窗口中。"
                          "请核对后关闭窗口（不保存），重新打开该摊位再办理。")
        .arg(area, number, what);
}

void requireStallHolder(db::Connection& connection, const QString& area, const QString& number,
                        const StallHolder& shown)
{
    const std::optional<StallHolder> now = readStallHolder(connection, area, number);
    // A deleted row gets the gone message; a different holder gets the taken message naming the
    // current owner.
    if (!now)
        throw AppError(stallGoneMessage(number));
    if (!sameHolder(*now, shown))
        throw AppError(stallTakenMessage(area, number, *now));
}

void postStallOwner(db::Connection& connection, db::DataSet& stalls, const StallHolder& shown)
{
    db::Transaction transaction(connection);
    // The check comes before post, so a refusal throws before the row is posted or anything is
    // committed.
    requireShownHolder(connection, stalls, shown);
    stalls.post();
    transaction.commit();
}

void clearShownStallOwner(db::Connection& connection, db::DataSet& stalls, const StallHolder& shown,
                          const std::function<void()>& beforeClear)
{
    db::Transaction transaction(connection);
    requireShownHolder(connection, stalls, shown);
    // A throw from beforeClear also leaves before the commit, so the stall is not cleared.
    if (beforeClear)
        beforeClear();
    clearStallOwner(stalls);
    transaction.commit();
}

} // namespace dorvex::market
