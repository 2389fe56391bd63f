/*
 * Fills a market database with a repeatable demo market in one transaction: code tables, the
 * stalls of four areas with owners and leases, draw applicants, then receipts and invoices. One
 * generator with a fixed seed is passed through every step in that order, and dates count from the
 * given day, so the same day gives the same rows. Any change to the number or order of draws
 * shifts every row after it. The stall list is built once, written to NM_001, then handed to the
 * bill writers, which rely on each let stall's owner and lease.
 */
#include "market/DemoData.h"

#include "market/DemoBills.h"
#include "market/DemoRows.h"
#include "market/DemoStall.h"
#include "market/StallNumber.h"
#include "platform/db/Connection.h"
#include "platform/error/AppError.h"

#include <QRandomGenerator>
#include <array>

namespace dorvex::market {

namespace {

// A fixed seed: the same day always gives the same market.
constexpr quint32 DemoSeed = 20050308;

// Numbered 1 to 12 in list order. pickIndustry finds an industry at position number − 1, so the
// numbers must stay consecutive from 1.
const QList<DemoIndustry>& industries()
{
    static const QList<DemoIndustry> list{
        {1, QStringLiteral("蔬菜")},    {2, QStringLiteral("水果")},  {3, QStringLiteral("水产")},
        {4, QStringLiteral("肉类")},    {5, QStringLiteral("禽蛋")},  {6, QStringLiteral("粮油")},
        {7, QStringLiteral("调味品")},  {8, QStringLiteral("干货")},  {9, QStringLiteral("熟食")},
        {10, QStringLiteral("豆制品")}, {11, QStringLiteral("日杂")}, {12, QStringLiteral("服装鞋帽")},
    };
    return list;
}

// One market area. Stalls are numbered 1 to lastNumber after the prefix. Single stalls rent from
// singleRent and area-priced ones at ratePerSquareMetre times size. industryNumbers lists the
// industries its tenants may trade in.
struct AreaPlan
{
    QString name;
    QString numberPrefix;
    int lastNumber;
    Currency singleRent;
    Currency ratePerSquareMetre;
    QList<int> industryNumbers;
};

const QList<AreaPlan>& areaPlans()
{
    // The fourth area has an empty prefix, so its stall numbers are bare digits. List order gives
    // each area its XH in NM_007.
    static const QList<AreaPlan> list{
        {QStringLiteral("蔬菜区"),
         QStringLiteral("A"),
         52,
         Currency::fromUnits(1800000),
         Currency::fromUnits(120000),
         {1, 2, 10}},
        {QStringLiteral("水产区"),
         QStringLiteral("B"),
         40,
         Currency::fromUnits(2600000),
         Currency::fromUnits(160000),
         {3, 8}},
        {QStringLiteral("肉禽区"),
         QStringLiteral("C"),
         36,
         Currency::fromUnits(2400000),
         Currency::fromUnits(150000),
         {4, 5, 9}},
        {QStringLiteral("副食区"),
         QString(),
         48,
         Currency::fromUnits(2000000),
         Currency::fromUnits(130000),
         {6, 7, 8, 11, 12}},
    };
    return list;
}

const DemoIndustry& pickIndustry(const AreaPlan& plan, QRandomGenerator& random)
{
    // For example, the vegetable area has {1, 2, 10}. bounded(3) yields 0 to 2, and a draw of 2
    // picks number 10, which is industries().at(9).
    return industries().at(plan.industryNumbers.at(random.bounded(int(plan.industryNumbers.size()))) - 1);
}

void insertCodeTables(db::Connection& connection)
{
    const QStringList areaColumns{QStringLiteral("XH"), QStringLiteral("GQMC")};
    for (int i = 0; i < areaPlans().size(); ++i)
        insertRow(connection, QStringLiteral("NM_007"), areaColumns, {i + 1, areaPlans().at(i).name});

    // Type XH runs from 1 to 5 in this order.
    const QStringList typeColumns{QStringLiteral("XH"), QStringLiteral("LXMC"), QStringLiteral("BZ")};
    const std::array<std::pair<const char16_t*, const char16_t*>, 5> types{{
        {u"面积", u"按面积收取卫生费、暖气费"},
        {u"单摊", u"参加单摊自动选号"},
        {u"双摊", u"参加双摊自动选号"},
        {u"门面", u"临街门面房"},
        {u"仓储", u"冷库、仓库"},
    }};
    for (int i = 0; i < int(types.size()); ++i)
        insertRow(connection, QStringLiteral("NM_003"), typeColumns,
                  {i + 1, QString::fromUtf16(types[i].first), QString::fromUtf16(types[i].second)});

    for (const DemoIndustry& industry : industries())
        insertRow(connection, QStringLiteral("NM_004"), {QStringLiteral("XH"), QStringLiteral("MC")},
                  {industry.number, industry.name});

    // Fee rows are written in demoFees() order with their list prices.
    for (const DemoFee& fee : demoFees())
        insertRow(connection, QStringLiteral("NM_008"),
                  {QStringLiteral("FYMC"), QStringLiteral("JLDW"), QStringLiteral("DJ")},
                  {fee.name, fee.unit, moneyValue(fee.price)});

    // Three invoice items, all priced by the month.
    for (const char16_t* item : {u"摊位租金", u"场地管理费", u"仓储租赁费"})
        insertRow(connection, QStringLiteral("NM_011"), {QStringLiteral("FWXM"), QStringLiteral("JLDW")},
                  {QString::fromUtf16(item), QStringLiteral("月")});
}

// The stalls of one area: mostly single stalls, every tenth one priced by its floor area, pairs of
// numbers joined into double stalls ("A3-4"), and a few shop fronts and stores.
QList<DemoStall> layOutArea(const AreaPlan& plan, QRandomGenerator& random)
{
    QList<DemoStall> stalls;
    for (int k = 1; k <= plan.lastNumber; ++k) {
        DemoStall stall;
        stall.area = plan.name;
        stall.number = plan.numberPrefix + QString::number(k);
        // The tests run in order and the first match wins, so 10, 20 and 30 are always
        // area-priced. k % 7 == 3 joins k and k+1, and ++k skips k+1. So 17 becomes 17-18 instead
        // of a store, and 18 is never laid out. 9 and 27 become shop fronts and 34 a store.
        if (k % 10 == 0) {
            stall.type = QStringLiteral("面积");
            // The size runs from 10.0 to 29.5 in half-metre steps.
            stall.size = 10.0 + random.bounded(40) * 0.5;
            stall.rent = plan.ratePerSquareMetre.multiplied(*stall.size);
        } else if (k % 7 == 3 && k < plan.lastNumber) {
            stall.type = QStringLiteral("双摊");
            stall.number += QLatin1Char('-') + QString::number(++k);
            stall.rent = plan.singleRent * 2;
        } else if (k % 9 == 0) {
            stall.type = QStringLiteral("门面");
            stall.size = 20.0 + random.bounded(20);
            // Shop-front rent is 8000000 units plus 0 to 5 steps of 500000.
            stall.rent = Currency::fromUnits(8000000 + random.bounded(6) * 500000);
        } else if (k % 17 == 0) {
            stall.type = QStringLiteral("仓储");
            stall.size = 15.0;
            stall.rent = Currency::fromUnits(3000000);
        } else {
            stall.type = QStringLiteral("单摊");
            // Single rent is singleRent plus 0, 1 or 2 steps of 200000 units. Double stalls and
            // stores make no draws at all.
            stall.rent = plan.singleRent + Currency::fromUnits(random.bounded(3) * 200000);
        }
        stalls.append(stall);
    }
    return stalls;
}

// Leases counted from today: a few end within the week, a few have ended, the rest run on.
Lease makeLease(int letIndex, const Currency& rent, QRandomGenerator& random, const QDate& today)
{
    // Repeated entries weight the choice: 12 months comes up three times in nine and 6 months
    // twice.
    static constexpr std::array terms{1, 3, 6, 6, 12, 12, 12, 24, 36};
    const int months = terms[random.bounded(int(terms.size()))];
    // Let stalls 5, 23, 41, …, 113 (seven in all) start that many months before today plus
    // letIndex/18 days, which is 0 to 6. For example, letIndex 23 with 6 months starts six months
    // before tomorrow.
    if (letIndex % 18 == 5 && letIndex / 18 < 7)
        return deriveLease(today.addDays(letIndex / 18).addMonths(-months), months, rent);
    static constexpr std::array endedDaysAgo{5, 20, 45, 100};
    // Let stalls 17, 48, 79 and 110 start their months before 5, 20, 45 and 100 days ago, and none
    // of them also has letIndex % 18 == 5. These branches make only the months draw, two fewer
    // than the usual path.
    if (letIndex % 31 == 17 && letIndex / 31 < int(endedDaysAgo.size()))
        return deriveLease(today.addDays(-endedDaysAgo[letIndex / 31]).addMonths(-months), months, rent);
    // Started at most months-1 months and two weeks ago, so it runs at least eleven more days.
    const QDate start = today.addMonths(-random.bounded(months)).addDays(-random.bounded(15));
    return deriveLease(start, months, rent);
}

QList<DemoStall> buildStalls(QRandomGenerator& random, const QDate& today)
{
    QList<DemoStall> stalls;
    int letIndex = 0;
    int freeIndex = 0;
    for (const AreaPlan& plan : areaPlans()) {
        for (DemoStall& stall : layOutArea(plan, random)) {
            // About 16 stalls in 100 stay free. Every third free stall (free index 2, 5, 8, …) is
            // marked cleared, and the others were never let.
            if (random.bounded(100) < 16) {
                stall.cleared = freeIndex++ % 3 == 2;
            } else {
                stall.owner = makeDemoPerson(random, today);
                // The stall with let index 12 gets an owner name containing an apostrophe, so a
                // quote character appears in the data.
                if (letIndex == 12)
                    stall.owner->name = QStringLiteral("欧'布赖恩");
                stall.industry = pickIndustry(plan, random);
                // letIndex numbers let stalls in list order, and the bill writers count the same
                // way to pick their stalls.
                stall.lease = makeLease(letIndex++, stall.rent, random, today);
            }
            stalls.append(stall);
        }
    }
    return stalls;
}

QVariantList ownerValues(const DemoStall& stall)
{
    if (stall.owner) {
        const DemoPerson& owner = *stall.owner;
        const Lease& lease = stall.lease;
        // Thirteen values, in the order of the columns after YZJG in insertStalls; both branches
        // must keep that count.
        return {owner.name,
                owner.idNumber,
                owner.sex,
                owner.age,
                owner.address,
                owner.phone,
                stall.industry.name,
                stall.industry.number,
                lease.start,
                lease.months,
                lease.end,
                lease.userType,
                moneyValue(lease.total)};
    }
    // A cleared stall keeps empty texts, a never-let one nulls; numbers and dates are null in both.
    const QVariant text = stall.cleared ? QVariant(QString(QLatin1String(""))) : QVariant();
    return {text,       text,       text,       QVariant(), text, text,      text,
            QVariant(), QVariant(), QVariant(), QVariant(), text, QVariant()};
}

void insertStalls(db::Connection& connection, const QList<DemoStall>& stalls)
{
    // Nineteen columns: six for the stall itself and thirteen from ownerValues.
    const QStringList columns = QStringLiteral("SSGQ,TWBH,TWXH,TWLX,TWMJ,YZJG,YZXM,SFZH,XB,NL,LXDZ,LXDH,"
                                               "CSHY,HYXH,KSRQ,ZYQX,JSRQ,YHLX,ZZJ")
                                    .split(QLatin1Char(','));
    for (const DemoStall& stall : stalls) {
        // TWXH gets the sort key of the number, TWMJ the optional size and YZJG the stall's rent.
        QVariantList values{stall.area,
                            stall.number,
                            stallSortKey(stall.number),
                            stall.type,
                            optionalValue(stall.size),
                            moneyValue(stall.rent)};
        values += ownerValues(stall);
        insertRow(connection, QStringLiteral("NM_001"), columns, values);
    }
}

// Applicants of both draws in every area; only "是" in SFXH takes part.
void insertApplicants(db::Connection& connection, QRandomGenerator& random, const QDate& today)
{
    const QStringList columns =
        QStringLiteral("SSGQ,SFZH,XM,XB,NL,SFXH,HYXH,CSHY,LXDH,LXDZ").split(QLatin1Char(','));
    // Each area gets five single and three double applicants, so four areas give 20 and 12 rows.
    // The flags include 否 and an empty text.
    const std::array<const char16_t*, 5> singleFlags{u"是", u"是", u"否", u"是", u""};
    const std::array<const char16_t*, 3> doubleFlags{u"是", u"是", u"否"};
    for (const AreaPlan& plan : areaPlans()) {
        // Captures plan by reference, so each applicant's industry comes from the current area's
        // list.
        const auto insertApplicant = [&](const QString& table, const char16_t* flag) {
            const DemoPerson person = makeDemoPerson(random, today);
            const DemoIndustry& industry = pickIndustry(plan, random);
            insertRow(connection, table, columns,
                      {plan.name, person.idNumber, person.name, person.sex, person.age,
                       QString::fromUtf16(flag), industry.number, industry.name, person.phone,
                       person.address});
        };
        for (const char16_t* flag : singleFlags)
            insertApplicant(QStringLiteral("NM_014"), flag);
        for (const char16_t* flag : doubleFlags)
            insertApplicant(QStringLiteral("NM_015"), flag);
    }
}

} // namespace

void fillDemoData(db::Connection& connection, const QDate& today)
{
    // An invalid date throws before the transaction starts, so nothing is written.
    if (!today.isValid())
        throw AppError(QStringLiteral("生成演示数据需要一个有效的日期。"));
    // A new generator on each call, so every call restarts the same sequence.
    QRandomGenerator random(DemoSeed);
    // Committed only after all five steps. The steps must keep this order, because each one
    // continues the shared generator's sequence.
    db::Transaction transaction(connection);
    insertCodeTables(connection);
    const QList<DemoStall> stalls = buildStalls(random, today);
    insertStalls(connection, stalls);
    insertApplicants(connection, random, today);
    insertDemoReceipts(connection, stalls, random, today);
    insertDemoInvoices(connection, stalls, random, today);
    transaction.commit();
}

} // namespace dorvex::market
