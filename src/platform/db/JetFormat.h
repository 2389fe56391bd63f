#pragma once

#include <QString>
#include <QVariant>

namespace dorvex::db {

// Jet's Format(value, picture) for a value that is not null (qint64, double or text).
// Dates: yyyy yy mm m dd d hh h nn n ss s (m after h, or before s, is minutes), q, w, ww, y,
// mmm/mmmm and ddd/dddd as Chinese names, AM/PM; named "General Date", "Short Date"
// (yyyy.mm.dd, the system's short date), "Long Date", "Long Time", "Short Time".
// Numbers: 0 and # places, "." and "," (grouping; before the point or at the end, thousands),
// %, up to three sections positive;negative;zero; named "General Number", "Fixed", "Standard",
// "Percent". "..." and \x are literal. Amounts round half away from zero.
// A text that is neither date nor number for its picture comes back unchanged.
QString jetFormat(const QVariant& value, const QString& picture);

} // namespace dorvex::db
