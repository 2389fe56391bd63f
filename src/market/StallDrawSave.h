#pragma once

#include "market/StallDraw.h"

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

// Writes the result: the i-th line's stall gets the i-th applicant as owner with a one-month short
// lease from workDate (end by calendar month, the monthly rent as total). A line whose stall is no
// longer in NM_001 is passed over, its applicant with it. All lines are one transaction: a failing
// write undoes every line and throws AppError naming the line. More lines than applicants are
// refused before anything is written. Returns the number of stalls written.
int saveDrawResult(db::Connection& connection, const QStringList& lines,
                   const QList<DrawApplicant>& applicants, const QDate& workDate);

} // namespace dorvex::market
