#pragma once

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace dorvex::market {

// The face of a stall: a colour of its own, or none for the system's button face.
using StallFace = std::optional<QColor>;

// The colour table of the stall map by industry number (HYXH): 0 (and empty) the button face,
// 1 to 15 a colour each, 16 and above one shared colour.
StallFace industryFace(int industryNumber);
// The industry numbers that have a colour of their own, and one more for "16 and above".
inline constexpr int IndustryColourRows = 17;

// How long the lease of a stall has to run, for colouring the map by expiry.
enum class LeaseBand { Free, Ended, WithinWeek, WithinMonth, Later };
// Days from today to the end: below 0 ended, 0 to 7 within the week, 8 to 30 within the month.
// An occupied stall without an end date counts as ended: nobody knows that it still runs.
LeaseBand leaseBand(bool free, const QDate& end, const QDate& today);
StallFace leaseBandFace(LeaseBand band);

// The picture above a stall's caption: an occupied stall whose lease ended or ends within the
// next six days, or that has no end date.
bool showsExpiryMark(bool free, const QDate& end, const QDate& today);

// One row of a colour legend: its swatch and its text.
struct LegendRow
{
    StallFace face;
    QString text;
};

// The industry legend: "空摊位", the first 14 industries (names in XH order; missing ones give
// an empty text), then "未知行业" for colour 15 and for 16 and above.
QList<LegendRow> industryLegendRows(const QStringList& industryNames);
// The legend of the expiry colours.
QList<LegendRow> leaseBandLegendRows();

} // namespace dorvex::market
