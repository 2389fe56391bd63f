#pragma once

#include "market/StallDraw.h"
#include "market/StallHolder.h"

#include <QHash>

namespace dorvex::market {

inline const QString DrawSavedMessage = QStringLiteral("自动选号的结果已经保存到数据库中，请检查！");

// The stall a result line names: the text before the first two blanks, trimmed; the area before
// its first "$", the number after it, trimmed.
struct DrawLineStall
{
    QString area;
    QString number;
};
DrawLineStall drawLineStall(const QString& line);

// Who held each stall offered to a draw when it was offered, by its key (area + "$" + number).
using OfferedStalls = QHash<QString, StallHolder>;
// Reads the holders of the stalls of these keys now; a key whose stall has no row is left out.
OfferedStalls readOfferedStalls(db::Connection& connection, const QStringList& keys);

// "以下摊位……已被其他用户登记或注销……": the drawn stalls that no longer are as they were offered.
QString drawnStallsChangedMessage(const QStringList& stalls);

// Writes the result: the i-th line's stall gets the i-th applicant as owner with a one-month short
// lease from workDate (end by calendar month, the monthly rent as total). A line whose stall is no
// longer in NM_001 is passed over, its applicant with it. All lines are one transaction: a failing
// write undoes every line and throws AppError naming the line. More lines than applicants are
// refused before anything is written, and so is the whole result when a drawn stall is no longer
// held as it was offered (another clerk registered or cleared it): the message names those stalls.
// Returns the number of stalls written.
int saveDrawResult(db::Connection& connection, const QStringList& lines,
                   const QList<DrawApplicant>& applicants, const OfferedStalls& offered,
                   const QDate& workDate);

} // namespace dorvex::market
