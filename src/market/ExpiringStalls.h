#pragma once

#include "platform/print/PrintJob.h"
#include <QDate>
#include <QString>
#include <optional>

namespace dorvex {

// Leases that have ended or end within this many days of the computer's date are due.
inline constexpr int ExpiryWarningDays = 7;

// The last lease end date that is due: today plus seven days, inclusive.
QDate expiryLimit(const QDate& today);

// The query of the due stalls, with the limit as a Jet date literal (#2005/03/08#).
QString expiringStallsSql(const QDate& limit);

// "提示：共有 3 个摊位在2005年03月08日前到期。"
QString expiringSummary(int count, const QDate& limit);

// One list entry with its line break: "所属管区：A 摊位编号：1 到期时间：2005.03.08\r\n".
QString expiringEntry(const QString& area, const QString& stall, const QDate& end);

// What the reminder window shows.
struct ExpiringStallsList
{
    int count = 0;
    QString summary;
    QString text; // one line per entry and an empty line after each, lines ended by "\r\n"
};

// Makes "NM_001" the catalogue's current data set and runs the query on the shared UserADOQuery
// over UserADOConnection. When nothing is due, the query and UserADOConnection are closed and
// nothing comes back; otherwise the query stays open on the listed rows.
std::optional<ExpiringStallsList> FindExpiringStalls(const QDate& today = QDate::currentDate());

// Title of the print job of the list.
inline const QString ExpiringListPrintTitle = QStringLiteral("到期用户列表");

// The printout of the list: the title, the summary line and the day it was printed, then the
// entries as the window shows them.
print::PrintJob expiringListPrintJob(const ExpiringStallsList& list, const QDate& printedOn);

// The notice shown when nothing is due and the user asked.
inline const QString NothingExpiringMessage = QStringLiteral("没有已经到期的或者一周后到期的用户！");

} // namespace dorvex
