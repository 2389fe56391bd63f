/*
 * Turns the lines of a finished draw into stall writes. Each line is parsed for its area and stall
 * number, paired with the applicant at the same position, and written to NM_001 with a one-month
 * lease. readOfferedStalls records who held each offered stall. saveDrawResult compares that
 * record with the database inside its transaction before writing anything, so the record has to be
 * read when the stalls are offered.
 */
#include "market/StallDrawSave.h"

#include "market/LeaseRules.h"
#include "platform/db/Connection.h"
#include "platform/db/FieldValue.h"
#include "platform/error/AppError.h"
#include "platform/text/Currency.h"

namespace dorvex::market {

namespace {

constexpr int DrawnLeaseMonths = 1;

Currency monthlyRent(const db::Statement& found)
{
    // A null rent, or one the conversion cannot read, gives an empty Currency instead of failing
    // the save.
    const std::optional<QVariant> rent = db::convertValue(found.value(0), db::FieldKind::Currency);
    return rent && !rent->isNull() ? rent->value<Currency>() : Currency();
}

// Inside the save's transaction: every drawn stall that still has its row is held as it was when
// offered, or nothing is written.
void requireDrawnStallsAsOffered(db::Connection& connection, const QStringList& lines,
                                 const OfferedStalls& offered)
{
    StallHolderReader holders(connection);
    QStringList changed;
    for (const QString& line : lines) {
        const DrawLineStall stall = drawLineStall(line);
        const std::optional<StallHolder> now = holders.holderOf(stall.area, stall.number);
        // A stall whose row is gone is not reported here; the save passes over it later.
        if (!now)
            continue;
        const auto then = offered.constFind(drawStallKey(stall.area, stall.number));
        // A stall missing from the record of offered stalls also counts as changed, so it blocks
        // the whole save.
        if (then == offered.cend() || !sameHolder(*then, *now))
            changed.append(stall.area + QLatin1Char(' ') + stall.number);
    }
    if (!changed.isEmpty())
        throw AppError(drawnStallsChangedMessage(changed));
}

} // namespace

DrawLineStall drawLineStall(const QString& line)
{
    // Example: "水产区$B1  …" gives the key "水产区$B1", area "水产区" and number "B1"; a key with no "$"
    // becomes all area with an empty number.
    const qsizetype gap = line.indexOf(QStringLiteral("  "));
    const QString key = (gap < 0 ? line : line.left(gap)).trimmed();
    const qsizetype dollar = key.indexOf(QLatin1Char('$'));
    if (dollar < 0)
        return {key, QString()};
    return {key.left(dollar), key.mid(dollar + 1).trimmed()};
}

OfferedStalls readOfferedStalls(db::Connection& connection, const QStringList& keys)
{
    StallHolderReader holders(connection);
    OfferedStalls offered;
    for (const QString& key : keys) {
        const DrawLineStall stall = drawLineStall(key);
        // The key is rebuilt with drawStallKey so that it matches the keys
        // requireDrawnStallsAsOffered looks up.
        if (const std::optional<StallHolder> holder = holders.holderOf(stall.area, stall.number))
            offered.insert(drawStallKey(stall.area, stall.number), *holder);
    }
    return offered;
}

QString drawnStallsChangedMessage(const QStringList& stalls)
{
    return QStringLiteral("以下摊位在选号后已被其他用户登记或注销，选号结果全部没有保存：%1。"
                          "请重新选择管区后再选号。")
        .arg(stalls.join(QStringLiteral("，")));
}

int saveDrawResult(db::Connection& connection, const QStringList& lines,
                   const QList<DrawApplicant>& applicants, const OfferedStalls& offered,
                   const QDate& workDate)
{
    // Lines pair with applicants by position, so extra lines could not be matched; this check runs
    // before the connection is even used.
    if (lines.size() > applicants.size())
        throw AppError(QStringLiteral("选号结果有%1行，当前管区只有%2位参选人，无法一一对应，没有保存。"
                                      "请选回选号时的管区后再保存。")
                           .arg(lines.size())
                           .arg(applicants.size()));
    connection.ensureOpen();
    // Both statements are prepared once, outside the loop, and bound again for each line; the
    // reset after each step makes them reusable.
    const auto find = connection.prepare(QStringLiteral("SELECT YZJG FROM NM_001 WHERE SSGQ=? AND TWBH=?"));
    const auto write =
        connection.prepare(QStringLiteral("UPDATE NM_001 SET SFZH=?, YZXM=?, XB=?, NL=?, LXDZ=?, LXDH=?, "
                                          "CSHY=?, HYXH=?, KSRQ=?, ZYQX=?, JSRQ=?, "
                                          "YHLX=?, ZZJ=? WHERE SSGQ=? AND TWBH=?"));
    db::Transaction transaction(connection);
    // The check shares the transaction with the writes. A refusal from it is thrown as it is,
    // without the line number that the catch below adds.
    requireDrawnStallsAsOffered(connection, lines, offered);
    int written = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const DrawLineStall stall = drawLineStall(lines[i]);
        const DrawApplicant& applicant = applicants[i];
        try {
            find->bind(1, stall.area);
            find->bind(2, stall.number);
            const bool exists = find->step();
            const Currency rent = exists ? monthlyRent(*find) : Currency();
            find->reset();
            // The applicant at this position is skipped along with the line, and later lines keep
            // their own positions.
            if (!exists)
                continue;
            const Lease lease = deriveLease(workDate, DrawnLeaseMonths, rent);
            const QVariantList values{applicant.idNumber,
                                      applicant.name,
                                      applicant.sex,
                                      applicant.age,
                                      applicant.address,
                                      applicant.phone,
                                      applicant.industry,
                                      applicant.industryNumber,
                                      lease.start,
                                      lease.months,
                                      lease.end,
                                      lease.userType,
                                      db::bindableValue(QVariant::fromValue(lease.total)),
                                      stall.area,
                                      stall.number};
            for (int column = 0; column < values.size(); ++column)
                write->bind(column + 1, values[column]);
            write->step();
            write->reset();
            ++written;
        } catch (const AppError& error) {
            // Any failure in this line leaves before the commit, so no part of the result is
            // committed. The message counts lines from 1.
            throw AppError(QStringLiteral("保存选号结果第%1行（%2）时出错，全部结果都没有保存：%3")
                               .arg(i + 1)
                               .arg(lines[i], error.message()));
        }
    }
    transaction.commit();
    // This is fewer than the number of lines when some stalls had lost their rows.
    return written;
}

} // namespace dorvex::market
