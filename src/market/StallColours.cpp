/*
 * Maps a stall's industry number or lease end to the colour it shows on the stall map, and builds
 * the legends for both colourings. The industry table is sixteen fixed colours, created on first
 * use. Lease colours go through leaseBand, which sorts the days left into bands, and
 * leaseBandFace, which gives each band its colour. In both schemes a nullopt face stands for the
 * plain button face.
 */
#include "market/StallColours.h"

#include <algorithm>
#include <array>

namespace dorvex::market {

namespace {

const std::array<QColor, 16>& industryColours()
{
    static const std::array<QColor, 16> colours{
        QColor(255, 0, 0),    QColor(128, 0, 0),    QColor(0, 128, 0),   QColor(128, 128, 0),
        QColor(0, 0, 128),    QColor(128, 0, 128),  QColor(0, 128, 128), QColor(0, 0, 255),
        QColor(255, 0, 255),  QColor(0, 128, 192),  QColor(64, 0, 128),  QColor(39, 73, 88),
        QColor(95, 100, 126), QColor(183, 125, 38), QColor(68, 62, 60),  QColor(216, 169, 207),
    };
    return colours;
}

} // namespace

StallFace industryFace(int industryNumber)
{
    // Numbers below 1 have no industry: the plain face, as for an empty number.
    if (industryNumber <= 0)
        return std::nullopt;
    const auto& colours = industryColours();
    // Numbers above 16 are clamped to the last entry: 3 gives index 2, and 16 and 20 both give
    // index 15.
    return colours[std::min<std::size_t>(std::size_t(industryNumber), colours.size()) - 1];
}

LeaseBand leaseBand(bool free, const QDate& end, const QDate& today)
{
    if (free)
        return LeaseBand::Free;
    if (!end.isValid())
        return LeaseBand::Ended;
    // Days from today to the end, negative once the end has passed: 7 gives WithinWeek, 8 gives
    // WithinMonth and 31 gives Later.
    const qint64 daysLeft = today.daysTo(end);
    if (daysLeft < 0)
        return LeaseBand::Ended;
    if (daysLeft <= 7)
        return LeaseBand::WithinWeek;
    return daysLeft <= 30 ? LeaseBand::WithinMonth : LeaseBand::Later;
}

StallFace leaseBandFace(LeaseBand band)
{
    switch (band) {
    case LeaseBand::Free:
        return std::nullopt;
    case LeaseBand::Ended:
        return QColor(192, 0, 0);
    case LeaseBand::WithinWeek:
        return QColor(230, 110, 0);
    case LeaseBand::WithinMonth:
        return QColor(176, 150, 0);
    case LeaseBand::Later:
        return QColor(0, 128, 64);
    }
    // Reached only for a value outside the enumerators; it gives the plain face.
    return std::nullopt;
}

bool showsExpiryMark(bool free, const QDate& end, const QDate& today)
{
    // Not past the sixth day from today: a lease ending exactly a week away is not marked yet.
    return !free && (!end.isValid() || today.addDays(7) > end);
}

QList<LegendRow> industryLegendRows(const QStringList& industryNames)
{
    QList<LegendRow> rows;
    // Seventeen rows in all, matching IndustryColourRows: the plain face for free stalls, colours
    // 1 to 14 with their names, then colours 15 and 16, both reading 未知行业.
    rows.append({industryFace(0), QStringLiteral("空摊位")});
    for (int number = 1; number <= 14; ++number)
        rows.append({industryFace(number), industryNames.value(number - 1)});
    rows.append({industryFace(15), QStringLiteral("未知行业")});
    rows.append({industryFace(16), QStringLiteral("未知行业")});
    return rows;
}

QList<LegendRow> leaseBandLegendRows()
{
    return {
        {leaseBandFace(LeaseBand::Free), QStringLiteral("空摊位")},
        {leaseBandFace(LeaseBand::Ended), QStringLiteral("已到期（或没有结束日期）")},
        {leaseBandFace(LeaseBand::WithinWeek), QStringLiteral("7天内到期")},
        {leaseBandFace(LeaseBand::WithinMonth), QStringLiteral("30天内到期")},
        {leaseBandFace(LeaseBand::Later), QStringLiteral("30天以后到期")},
    };
}

} // namespace dorvex::market
