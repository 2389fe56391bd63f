#pragma once

#include <QString>

namespace dorvex::reports {

// A count written into its picture: each "0" stands for the count's digits, every other
// character stays ("总记录=0" with 345 gives "总记录=345").
QString countPicture(const QString& picture, qsizetype count);

// The pictures of the query grid: the summary footer, the group row, the group footer.
inline const QString TotalCountPicture = QStringLiteral("总记录=0");
inline const QString GroupRowCountPicture = QStringLiteral(" [ 记录数 = 0 ]");
inline const QString GroupFooterCountPicture = QStringLiteral("0");

} // namespace dorvex::reports
