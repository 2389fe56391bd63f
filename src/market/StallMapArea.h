#pragma once

#include "market/StallColours.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace dorvex::db {
class Connection;
class DataSet;
class QueryCursor;
} // namespace dorvex::db

namespace dorvex::market {

inline const QString NoAreaChosenMessage = QStringLiteral("请先选择一个管区后再进行操作！");
inline const QString StallNotInAreaMessage = QStringLiteral("在当前管区没有发现你输入的摊位号，请检查！");

// One stall of the open area as the map shows it.
struct MapStall
{
    QString number;      // TWBH: the caption
    QString hint;        // shown when the pointer rests on it; empty for none
    int industry = 0;    // HYXH as a whole number: the colour index
    QDate leaseEnd;      // JSRQ
    bool free = true;    // no owner, blanks aside
    bool marked = false; // the expiry picture above the caption
    LeaseBand band = LeaseBand::Free;

    // The face by industry or, with byExpiry, by the days left on the lease.
    StallFace face(bool byExpiry) const { return byExpiry ? leaseBandFace(band) : industryFace(industry); }
};

struct StallCounts
{
    int stalls = 0;
    int free = 0;
};

// The statement of an area's rows, in stall order.
QString stallAreaSql(const QString& area);
// The areas of the list, in their order.
QString areaListSql();

// Runs the area's statement on the query over the connection (closing it first) and reads its
// stalls as of today. The query stays open on the rows, in the order of the stalls.
std::vector<MapStall> openStallArea(db::QueryCursor& query, db::Connection& connection, const QString& area,
                                    const QDate& today);
// The stalls of an open data set of stall rows, row by row.
std::vector<MapStall> readMapStalls(const db::DataSet& rows, const QDate& today);
// The hint of an occupied stall: owner, industry and end date; none when the owner is empty.
QString stallHint(const QString& owner, const QString& industry, const QDate& end);

StallCounts countStalls(const std::vector<MapStall>& stalls);
// Let stalls as a whole percentage of all, rounded half up; needs at least one stall.
int lettingRate(const StallCounts& counts);
// The texts of the status panels.
QString stallCountText(int stalls);
QString freeCountText(int free);
QString lettingRateText(int rate);

// The stall with exactly this number, or -1.
int findStall(const std::vector<MapStall>& stalls, const QString& number);
// The stalls the map lays out when the expiry picture cannot be read: up to and including the
// first marked one. All of them when none is marked.
int stallsLaidOutWithoutPicture(const std::vector<MapStall>& stalls);

// The picture above the captions of marked stalls: Message.BMP in the program folder.
QString expiryPictureFile();
QString unreadablePictureMessage(const QString& file);

// Whether the stall still has its row: another window may have deleted it meanwhile.
bool stallRowExists(db::Connection& connection, const QString& area, const QString& number);
QString stallGoneMessage(const QString& number);

} // namespace dorvex::market
