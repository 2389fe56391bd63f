/*
 * Stores a simulation plan as one JSON object, so that the driver and every clerk process read the
 * same folders, run time, work date, stall lists and user names. It also names each clerk's log
 * file and turns one write token into a full set of owner column values.
 */
#include "support/ClerkPlan.h"

#include "platform/error/AppError.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace dorvex::test {

namespace {

QJsonArray arrayOf(const QStringList& list)
{
    return QJsonArray::fromStringList(list);
}

// A missing or non-array value gives an empty list, and an item that is not a string becomes an
// empty string.
QStringList listOf(const QJsonValue& value)
{
    QStringList list;
    for (const QJsonValue& item : value.toArray())
        list.append(item.toString());
    return list;
}

} // namespace

void ClerkPlan::save(const QString& file) const
{
    const QJsonObject plan{{"dataFolder", dataFolder},
                           {"logFolder", logFolder},
                           {"seconds", seconds},
                           {"workDate", workDate.toString(Qt::ISODate)},
                           {"hotStalls", arrayOf(hotStalls)},
                           {"receiptStalls", arrayOf(receiptStalls)},
                           {"userNames", arrayOf(userNames)}};
    QFile out(file);
    // Opening write-only replaces any earlier plan in the file; a failed open or a write reporting
    // an error throws.
    if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(plan).toJson()) < 0)
        throw AppError(QStringLiteral("无法写入模拟计划：") + file);
}

ClerkPlan ClerkPlan::load(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("无法读取模拟计划：") + file);
    // Unparsable text gives an empty object, so every field falls back to its default: empty
    // strings and lists, zero seconds and an invalid date.
    const QJsonObject json = QJsonDocument::fromJson(in.readAll()).object();
    ClerkPlan plan;
    plan.dataFolder = json.value("dataFolder").toString();
    plan.logFolder = json.value("logFolder").toString();
    plan.seconds = json.value("seconds").toInt();
    plan.workDate = QDate::fromString(json.value("workDate").toString(), Qt::ISODate);
    plan.hotStalls = listOf(json.value("hotStalls"));
    plan.receiptStalls = listOf(json.value("receiptStalls"));
    plan.userNames = listOf(json.value("userNames"));
    return plan;
}

QString ClerkPlan::logFile(int clerk) const
{
    // Example: clerk 3 with log folder /tmp/x gives /tmp/x/clerk3.log.
    return QDir(logFolder).filePath(QStringLiteral("clerk%1.log").arg(clerk));
}

OwnerValues ownerValuesOf(const QString& token)
{
    // The age is 20 plus the sum of the token's UTF-16 units modulo 50, so it stays within 20..69;
    // token "T0x1" sums 84+48+120+49 = 301, giving 20 + 1 = 21.
    int sum = 0;
    for (const QChar c : token)
        sum += c.unicode();
    return {token, QStringLiteral("ID") + token, QStringLiteral("住址") + token,
            QStringLiteral("电话") + token, 20 + sum % 50};
}

} // namespace dorvex::test
