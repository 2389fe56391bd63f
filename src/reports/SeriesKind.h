#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace dorvex::reports {

// How a number field is drawn, numbered as the kind choice lists them.
enum class SeriesKind { PointLine = 0, Bar = 1, Pie = 2, Point = 3, Area = 4, Line = 5 };

constexpr int SeriesKindCount = 6;

// "点线图", "柱状图", "饼状图", "散点图", "面积图", "线状图", in kind order.
const QStringList& seriesKindCaptions();

// The kind of a number 0 to 5; anything else is an AppError naming the allowed range.
SeriesKind seriesKindOf(int number);

// The kind chosen for each number field name, kept for the whole run: a kind once chosen for
// a field is used by every later chart with a field of that name, whatever its request's
// default. The table only grows.
class SeriesKindTable
{
public:
    // The field's kind; a field with none gets the default first.
    SeriesKind kindFor(const QString& field, SeriesKind defaultKind);
    void setKind(const QString& field, SeriesKind kind) { kinds_.insert(field, kind); }
    bool contains(const QString& field) const { return kinds_.contains(field); }

private:
    QHash<QString, SeriesKind> kinds_;
};

// The one table of the process.
SeriesKindTable& SeriesKinds();

// Point markers of the line-with-points series, handed out in this order to the kind-0 series
// of one chart; the tenth and later get a rectangle again.
enum class MarkerShape {
    Rectangle,
    Circle,
    Triangle,
    DownTriangle,
    Cross,
    DiagonalCross,
    Star,
    Diamond,
    SmallDot
};

MarkerShape markerShapeFor(int pointLineOrdinal);

} // namespace dorvex::reports
