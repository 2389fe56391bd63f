/*
 * Writes the demo market's bills: receipts with their fee lines, and rent invoices with their
 * lines, for stalls that already have owners and leases. Each bill is one header row plus line
 * rows that share its number and issue date. Amounts come from the same rule the receipt window
 * uses. Every choice of fee, quantity and date draws from the caller's generator, so the same seed
 * and date repeat the same bills. Changing the order or number of draws changes every later bill.
 */
#include "market/DemoBills.h"

#include "market/DemoRows.h"
#include "market/ReceiptFeeRules.h"
#include "market/StallNumber.h"

#include <QVariant>

namespace dorvex::market {

namespace {

// Named on each invoice as both the payee (SKF) and the issuing office (KPDW).
const QString MarketOffice = QStringLiteral("泰和农贸市场管理处");

// One fee line before it is written. fee points into the static list of demoFees(), so it stays
// valid. term (months) and quantity may each be absent, and an absent one is written as null.
struct ReceiptLine
{
    const DemoFee* fee = nullptr;
    std::optional<int> term;
    std::optional<double> quantity;
    QString unit;
    Currency amount;
    QString remark;
};

// Precondition: name must be one of demoFees(); any other name reaches Q_UNREACHABLE.
const DemoFee& feeNamed(const QString& name)
{
    for (const DemoFee& fee : demoFees()) {
        if (fee.name == name)
            return fee;
    }
    Q_UNREACHABLE();
}

// Amounts as the receipt window prices its lines.
Currency amountOf(const DemoFee& fee, qint64 term, double quantity, bool areaPriced = false)
{
    // When the rule yields no amount, the line gets a default-constructed Currency instead of
    // failing.
    return receiptLineAmount(fee.name, term, quantity, fee.price, areaPriced).value_or(Currency());
}

// Area-priced stalls pay sanitation and heating by floor area and months, other stalls by months.
ReceiptLine periodFee(const DemoFee& fee, const DemoStall& stall, int months)
{
    const bool areaPriced = stall.type == AreaPricedStallType;
    // Every stall first gets a months-only amount. Only area-priced stalls are recomputed by size,
    // which must be set because it is dereferenced.
    ReceiptLine line{&fee, months, std::nullopt, QString(), amountOf(fee, months, 0), QString()};
    if (areaPriced) {
        line.quantity = stall.size;
        line.unit = fee.unit;
        line.amount = amountOf(fee, months, *stall.size, true);
    }
    return line;
}

ReceiptLine meteredFee(const DemoFee& fee, double quantity)
{
    return {&fee, std::nullopt, quantity, fee.unit, amountOf(fee, 0, quantity), QString()};
}

QList<ReceiptLine> receiptLines(const DemoStall& stall, QRandomGenerator& random)
{
    QList<ReceiptLine> lines{periodFee(feeNamed(QStringLiteral("卫生费")), stall, stall.lease.months)};
    // The && skips the heating draw for stalls not typed 面积, so how many numbers are drawn depends
    // on the stall's type.
    if (stall.type == QStringLiteral("面积") && random.bounded(2) == 0)
        lines.append(periodFee(feeNamed(QStringLiteral("暖气费")), stall, 4));
    if (random.bounded(2) == 0) {
        const DemoFee& security = feeNamed(QStringLiteral("治安费"));
        // Security is charged by lease months, with no quantity, but keeps its unit.
        lines.append({&security, stall.lease.months, std::nullopt, security.unit,
                      amountOf(security, stall.lease.months, 0), QString()});
    }
    if (random.bounded(3) == 0)
        lines.append(meteredFee(feeNamed(QStringLiteral("水费")), 5 + random.bounded(36)));
    // Sanitation, heating, security and water already make four lines, and then electricity and
    // the fine are skipped without drawing, so a receipt has one to four lines.
    if (lines.size() < 4 && random.bounded(2) == 0)
        lines.append(meteredFee(feeNamed(QStringLiteral("电费")), 50 + random.bounded(350)));
    if (lines.size() < 4 && random.bounded(10) == 0) {
        const DemoFee& fine = feeNamed(QStringLiteral("罚款"));
        lines.append({&fine, std::nullopt, std::nullopt, fine.unit, amountOf(fine, 0, 0), QStringLiteral("占道经营")});
    }
    return lines;
}

QDate issueDate(const QDate& leaseStart, QRandomGenerator& random, const QDate& today)
{
    // The date lies between the later of lease start and 120 days ago, and today, inclusive. A
    // lease that started 30 days ago gives bounded(31), 0 to 30 days after its start. One that
    // started 200 days ago gives a day within the last 120. Precondition: leaseStart is not after
    // today.
    const QDate earliest = std::max(leaseStart, today.addDays(-120));
    return earliest.addDays(random.bounded(int(earliest.daysTo(today)) + 1));
}

void insertReceipt(db::Connection& connection, const DemoStall& stall, const QString& payer,
                   const QString& number, const QDate& issued, const QList<ReceiptLine>& lines)
{
    // The header goes to NM_009 first, then each line to NM_010 under the same number and date. DJ
    // holds the fee's list price and JE the line's computed amount.
    insertRow(connection, QStringLiteral("NM_009"),
              QStringLiteral("PJBH,SSGQ,TWBH,TWXH,KPRQ,JKDW,ZG,KJ,SKR").split(QLatin1Char(',')),
              {number, stall.area, stall.number, stallSortKey(stall.number), issued, payer,
               QStringLiteral("王建国"), QStringLiteral("李秀英"), QStringLiteral("张丽")});
    const QStringList lineColumns =
        QStringLiteral("PJBH,KPRQ,FYMC,QX,JLDW,SL,DJ,JE,BZ").split(QLatin1Char(','));
    for (const ReceiptLine& line : lines)
        insertRow(connection, QStringLiteral("NM_010"), lineColumns,
                  {number, issued, line.fee->name, line.term ? QVariant(*line.term) : QVariant(), line.unit,
                   optionalValue(line.quantity), moneyValue(line.fee->price), moneyValue(line.amount),
                   line.remark});
}

QString receiptNumber(int serial)
{
    // Seven digits, zero-padded: serial 0 gives 0031001, serial 12 gives 0031013.
    return QStringLiteral("%1").arg(31001 + serial, 7, 10, QLatin1Char('0'));
}

} // namespace

const QList<DemoFee>& demoFees()
{
    // This order is the row order written to NM_008 by insertCodeTables.
    static const QList<DemoFee> list{
        {QStringLiteral("卫生费"), QStringLiteral("平方米"), Currency::fromUnits(20000)},
        {QStringLiteral("暖气费"), QStringLiteral("平方米"), Currency::fromUnits(45000)},
        {QStringLiteral("治安费"), QStringLiteral("月"), Currency::fromUnits(100000)},
        {QStringLiteral("水费"), QStringLiteral("吨"), Currency::fromUnits(38000)},
        {QStringLiteral("电费"), QStringLiteral("度"), Currency::fromUnits(9000)},
        {QStringLiteral("罚款"), QStringLiteral("次"), Currency::fromUnits(500000)},
        {QStringLiteral("定额票"), QStringLiteral("张"), Currency::fromUnits(100000)},
    };
    return list;
}

void insertDemoReceipts(db::Connection& connection, const QList<DemoStall>& stalls, QRandomGenerator& random,
                        const QDate& today)
{
    // letIndex counts only stalls with an owner, in list order, the same count buildStalls used
    // for their leases.
    int serial = 0;
    int letIndex = 0;
    bool earlierOwnerDone = false;
    for (const DemoStall& stall : stalls) {
        if (!stall.owner)
            continue;
        // Because of the post-increment, let stalls 0, 4, 8, … get receipts.
        if (letIndex++ % 4 != 0)
            continue;
        // The test runs after the increment, so it first holds at let stall 20 (letIndex then 21).
        // That stall gets one extra receipt, numbered just before its own.
        if (!earlierOwnerDone && letIndex > 20) {
            // Paid by the stall's previous owner before the present lease began.
            const QDate issued = stall.lease.start.addDays(-30);
            // A fixed payer other than the present owner, charged one month of sanitation.
            insertReceipt(connection, stall, QStringLiteral("孙德胜"), receiptNumber(serial++), issued,
                          {periodFee(feeNamed(QStringLiteral("卫生费")), stall, 1)});
            earlierOwnerDone = true;
        }
        insertReceipt(connection, stall, stall.owner->name, receiptNumber(serial++),
                      issueDate(stall.lease.start, random, today), receiptLines(stall, random));
    }
}

void insertDemoInvoices(db::Connection& connection, const QList<DemoStall>& stalls, QRandomGenerator& random,
                        const QDate& today)
{
    const QStringList columns =
        QStringLiteral("PJBH,SSGQ,TWBH,TWXH,KSRQ,KPRQ,FKF,SKF,KPR,SKR,KPDW").split(QLatin1Char(','));
    const QStringList lineColumns = QStringLiteral("PJBH,KPRQ,FWXM,ZY,JLDW,SL,DJ,JE").split(QLatin1Char(','));
    int serial = 0;
    int letIndex = 0;
    for (const DemoStall& stall : stalls) {
        if (!stall.owner)
            continue;
        // Let stalls 2, 7, 12, … get invoices, numbered from 10234501 upward.
        if (letIndex++ % 5 != 2)
            continue;
        const Lease& lease = stall.lease;
        const QString number = QString::number(10234501 + serial++);
        // The issue date is up to nine days after the lease start, but never after today.
        const QDate issued = std::min(lease.start.addDays(random.bounded(10)), today);
        insertRow(connection, QStringLiteral("NM_012"), columns,
                  {number, stall.area, stall.number, stallSortKey(stall.number), lease.start, issued,
                   stall.owner->name, MarketOffice, QStringLiteral("刘海燕"), QStringLiteral("张丽"),
                   MarketOffice});
        const QString period = lease.start.toString(QStringLiteral("yyyy.MM.dd")) + QStringLiteral("至") +
                               lease.end.toString(QStringLiteral("yyyy.MM.dd"));
        // The rent line carries the lease months as quantity, the stall's rent as price and the
        // lease total as amount.
        insertRow(connection, QStringLiteral("NM_013"), lineColumns,
                  {number, issued, QStringLiteral("摊位租金"), period, QStringLiteral("月"), lease.months,
                   moneyValue(stall.rent), moneyValue(lease.total)});
        // About one invoice in three gets a management-fee line at a fixed monthly price times the
        // lease months.
        if (random.bounded(3) == 0) {
            const Currency fee = Currency::fromUnits(300000);
            insertRow(connection, QStringLiteral("NM_013"), lineColumns,
                      {number, issued, QStringLiteral("场地管理费"), QStringLiteral("场地管理费"),
                       QStringLiteral("月"), lease.months, moneyValue(fee), moneyValue(fee * lease.months)});
        }
    }
}

} // namespace dorvex::market
