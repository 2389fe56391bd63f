/*
 * Builds the consistency checks for receipts, invoices and stalls in the application database.
 * Most checks are SQL queries handed to queryRule with a problem title; each query selects one
 * describing text per offending row. Small helpers build the shared text fragments and blank
 * tests. The money check walks the MONEY columns of every table, runs one query per column and
 * merges the problems it finds.
 */
#include "market/BookRules.h"

#include "market/InvoiceBook.h"
#include "market/MarketNames.h"
#include "market/ReceiptBook.h"
#include "platform/db/BracketedName.h"
#include "platform/db/Connection.h"

namespace dorvex::market {

namespace {

// "票据编号 A001"
QString billName(const QString& alias)
{
    // Under SQL's || operator, a NULL number makes the whole text NULL.
    return QStringLiteral("'票据编号 ' || %1.PJBH").arg(alias);
}

QString stallName(const QString& alias)
{
    // ifnull keeps a missing area or number from turning the whole stall name NULL.
    return QStringLiteral("'管区 ' || ifnull(%1.SSGQ, '') || ' 摊位 ' || ifnull(%1.TWBH, '')").arg(alias);
}

QString isBlank(const QString& column)
{
    // Blank means NULL or only spaces, since trim with one argument strips spaces.
    return QStringLiteral("(%1 IS NULL OR trim(%1) = '')").arg(column);
}

BookRule linesWithoutBill(const QString& lines, const QString& bills, const QString& problem)
{
    // Lists each line whose bill number matches no bill row, ordered by that number.
    return queryRule(CheckedDatabase::Application, problem,
                     QStringLiteral("SELECT %1 FROM %2 L WHERE NOT EXISTS (SELECT 1 FROM %3 B WHERE B.PJBH = L.PJBH) "
                                    "ORDER BY L.PJBH")
                         .arg(billName(QStringLiteral("L")), lines, bills));
}

BookRule billsWithoutStall(const QString& bills, const QString& problem)
{
    // Lists each bill whose area and number together match no stall row.
    return queryRule(CheckedDatabase::Application, problem,
                     QStringLiteral("SELECT %1 || '（' || %2 || '）' FROM %3 B WHERE NOT EXISTS "
                                    "(SELECT 1 FROM %4 S WHERE S.SSGQ = B.SSGQ AND S.TWBH = B.TWBH) ORDER BY B.PJBH")
                         .arg(billName(QStringLiteral("B")), stallName(QStringLiteral("B")), bills, StallTable));
}

BookRule tooManyLines(const QString& lines, int limit, const QString& problem)
{
    // With a limit of 10, a bill with 12 lines is listed once, with its count of 12.
    return queryRule(CheckedDatabase::Application, problem,
                     QStringLiteral("SELECT '票据编号 ' || PJBH || ' 有 ' || count(*) || ' 行' FROM %1 "
                                    "GROUP BY PJBH HAVING count(*) > %2 ORDER BY PJBH")
                         .arg(lines)
                         .arg(limit));
}

// Every column declared MONEY in the application database holds whole fen; a fraction of a fen
// shows as a stored number with more than two decimals.
QStringList moneyProblems(CheckedDatabases& databases)
{
    QStringList problems;
    db::Connection& application = databases.application;
    for (const QString& table : application.tableNames(false)) {
        for (const db::FieldDefinition& field : application.fieldDefinitions(table)) {
            // The declared type is compared without regard to case; every other column is skipped.
            if (field.declaredType.compare(QLatin1String("MONEY"), Qt::CaseInsensitive) != 0)
                continue;
            const QString column = db::bracketedName(field.name);
            // Only values stored as real are tested, so integers and text pass. The tolerance
            // absorbs float error from scaling: 12.34 * 100 lands within 0.000001 of 1234, while
            // 12.345 is 0.5 away and is reported.
            const QString sql =
                QStringLiteral("SELECT CAST(%1 AS TEXT) FROM %2 WHERE typeof(%1) = 'real' "
                               "AND abs(%1 * 100 - round(%1 * 100)) > 0.000001")
                    .arg(column, db::bracketedName(table));
            // The rule is built and run at once against the same databases, with its own title for
            // each column.
            problems += queryRule(CheckedDatabase::Application,
                                  QStringLiteral("表 %1 的金额字段 %2 有超过两位小数的金额").arg(table, field.name), sql)(
                databases);
        }
    }
    return problems;
}

} // namespace

QList<BookRule> marketBookRules()
{
    const QString start = QStringLiteral("S.KSRQ");
    const QString end = QStringLiteral("S.JSRQ");
    // The first date rule skips rows where either date is blank, so it compares complete leases
    // only. The second lists stalls with an owner that lack either date.
    return {
        linesWithoutBill(ReceiptLineTable, ReceiptTable, QStringLiteral("收据明细没有对应的收款收据")),
        linesWithoutBill(InvoiceLineTable, InvoiceTable, QStringLiteral("发票明细没有对应的统一发票")),
        billsWithoutStall(ReceiptTable, QStringLiteral("收款收据开给了不存在的摊位")),
        billsWithoutStall(InvoiceTable, QStringLiteral("统一发票开给了不存在的摊位")),
        tooManyLines(ReceiptLineTable, ReceiptLineLimit,
                     QStringLiteral("收款收据的费用明细超过每张 %1 行").arg(ReceiptLineLimit)),
        tooManyLines(InvoiceLineTable, InvoiceLineLimit,
                     QStringLiteral("统一发票的服务明细超过每张 %1 行").arg(InvoiceLineLimit)),
        moneyProblems,
        queryRule(CheckedDatabase::Application, QStringLiteral("租约的结束日期早于开始日期"),
                  QStringLiteral("SELECT %1 || '：' || %2 || ' 至 ' || %3 FROM %4 S WHERE NOT %5 AND NOT %6 AND "
                                 "%3 < %2 ORDER BY S.SSGQ, S.TWXH")
                      .arg(stallName(QStringLiteral("S")), start, end, StallTable, isBlank(start), isBlank(end))),
        queryRule(CheckedDatabase::Application, QStringLiteral("已出租的摊位没有租约的开始或结束日期"),
                  QStringLiteral("SELECT %1 FROM %2 S WHERE NOT %3 AND (%4 OR %5) ORDER BY S.SSGQ, S.TWXH")
                      .arg(stallName(QStringLiteral("S")), StallTable, isBlank(QStringLiteral("S.YZXM")),
                           isBlank(start), isBlank(end))),
    };
}

} // namespace dorvex::market
