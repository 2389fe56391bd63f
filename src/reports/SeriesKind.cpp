/*
 * Maps kind numbers to chart kinds and their captions. It keeps one table per process that records
 * the kind chosen for each number field. It also picks the point marker for each line-with-points
 * series by its ordinal.
 */
#include "reports/SeriesKind.h"

#include "platform/error/AppError.h"

#include <array>

namespace dorvex::reports {

const QStringList& seriesKindCaptions()
{
    static const QStringList captions = {QStringLiteral("点线图"), QStringLiteral("柱状图"),
                                         QStringLiteral("饼状图"), QStringLiteral("散点图"),
                                         QStringLiteral("面积图"), QStringLiteral("线状图")};
    return captions;
}

SeriesKind seriesKindOf(int number)
{
    // Both ends are checked, so a negative number and 6 alike throw rather than cast to a value
    // outside the enum.
    if (number < 0 || number >= SeriesKindCount)
        throw AppError(QStringLiteral("图形类型必须是 0 到 5 之间的数字，不能是 %1").arg(number));
    return static_cast<SeriesKind>(number);
}

SeriesKind SeriesKindTable::kindFor(const QString& field, SeriesKind defaultKind)
{
    const auto found = kinds_.constFind(field);
    if (found != kinds_.constEnd())
        return *found;
    // Storing the default fixes the field's kind: a later call with another default still gets
    // this one.
    kinds_.insert(field, defaultKind);
    return defaultKind;
}

SeriesKindTable& SeriesKinds()
{
    static SeriesKindTable table;
    return table;
}

MarkerShape markerShapeFor(int pointLineOrdinal)
{
    static constexpr std::array shapes = {
        MarkerShape::Rectangle,    MarkerShape::Circle,  MarkerShape::Triangle,
        MarkerShape::DownTriangle, MarkerShape::Cross,   MarkerShape::DiagonalCross,
        MarkerShape::Star,         MarkerShape::Diamond, MarkerShape::SmallDot};
    // Ordinals below zero or from 9 up fall back to the first shape.
    if (pointLineOrdinal < 0 || pointLineOrdinal >= int(shapes.size()))
        return MarkerShape::Rectangle;
    return shapes[std::size_t(pointLineOrdinal)];
}

} // namespace dorvex::reports
