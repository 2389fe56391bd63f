/*
 * Counts every cut cell but keeps only the first NamedPlaces of them. notice() writes them into
 * one Chinese notice with the total and the given limit, and adds "等" when more cells were cut
 * than named.
 */
#include "reports/CutCells.h"

#include <QStringList>

namespace dorvex::reports {

void CutCells::add(qsizetype sheetRow, const QString& heading)
{
    if (places_.size() < NamedPlaces)
        places_.append({sheetRow, heading});
    ++count_;
}

QString CutCells::notice(const QString& limit) const
{
    if (count_ == 0)
        return {};
    QStringList named;
    for (const Place& place : places_)
        named.append(QStringLiteral("第 %1 行“%2”列").arg(place.row).arg(place.heading));
    const QString more = count_ > places_.size() ? QStringLiteral("等") : QString();
    return QStringLiteral("文件已导出，但有 %1 个单元格的内容超过上限（%2），超出的部分没有写入：%3%4。")
        .arg(QString::number(count_), limit, named.join(QStringLiteral("、")), more);
}

} // namespace dorvex::reports
