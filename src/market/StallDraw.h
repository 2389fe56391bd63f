#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace dorvex::db {
class Connection;
class DataSet;
class QueryCursor;
} // namespace dorvex::db

namespace dorvex::print {
class PrintJob;
}

namespace dorvex::market {

// Which draw runs: it picks the stall type and the applicant table.
enum class DrawMode { Single = 0, Double = 1 };

QString drawStallType(DrawMode mode);      // "单摊", "双摊"
QString drawApplicantTable(DrawMode mode); // NM_014, NM_015
// The applicants of the area who take part (SFXH exactly "是"), in drawing order (SFZH).
QString drawApplicantsSql(DrawMode mode, const QString& area);
// Every stall of the area and the mode's type, free or let, in area and number order.
QString drawStallsSql(DrawMode mode, const QString& area);

// The key of a stall in the two lists: area + "$" + stall number.
QString drawStallKey(const QString& area, const QString& number);

// One applicant as the draw and the save need him: the columns the save copies onto the stall.
struct DrawApplicant
{
    QString idNumber;                                  // SFZH
    QString name;                                      // XM
    QString industry;                                  // CSHY
    QVariant sex, age, address, phone, industryNumber; // XB, NL, LXDZ, LXDH, HYXH
};

// Opens the applicant statement of the area and mode on the query.
void openDrawApplicants(db::QueryCursor& query, db::Connection& connection, DrawMode mode,
                        const QString& area);
// The applicants of an open applicant query, in its order, read without moving it.
QList<DrawApplicant> drawApplicantsOf(const db::DataSet& applicants);
// The keys of the stalls the area offers for the mode, in list order.
QStringList readDrawStallKeys(db::Connection& connection, DrawMode mode, const QString& area);

inline const QString TooFewStallsMessage = QStringLiteral("参选的人数不能大于摊位的数量！");

// The available and the selected list of the draw window.
struct DrawLists
{
    QStringList available;
    QStringList selected;
};

// A fresh seed for a draw, from the system's random source.
quint32 newDrawSeed();

// What a draw was given, so that it can be checked and repeated: the same record always gives
// the same result lines.
struct DrawRecord
{
    quint32 seed = 0;
    QDate date;
    QString area;
    DrawMode mode = DrawMode::Single;
    QStringList applicants; // "SFZH XM" in drawing order
    QStringList offered;    // the selected list before the draw, in its order
};

// The draw: for each applicant in order, a uniformly random entry of the selected list is his;
// it leaves the selected list for the end of the available list. Returns one line per applicant:
// key + "  " + SFZH + "  " + XM + "  " + CSHY. Too few selected stalls throws TooFewStallsMessage
// and changes nothing. The generator (mt19937 with an unbiased pick) is the same everywhere, so a
// seed gives the same lines on every computer.
QStringList drawStalls(const QList<DrawApplicant>& applicants, DrawLists& lists, quint32 seed);

// The record of a draw before it runs, from what it is about to be given.
DrawRecord makeDrawRecord(quint32 seed, const QDate& date, const QString& area, DrawMode mode,
                          const QList<DrawApplicant>& applicants, const QStringList& offered);
// The record as the status bar shows it, on one line.
QString drawRecordLine(const DrawRecord& record);
// The record as the printout heads the result: a line for each part.
QStringList drawRecordLines(const DrawRecord& record);

// Title of the printout of the result.
inline const QString DrawResultTitle = QStringLiteral("自动选号结果");

// The printout: the title, the record of the draw (none before a draw), then the result lines as
// they stand.
print::PrintJob drawResultPrintJob(const std::optional<DrawRecord>& record, const QStringList& lines);

} // namespace dorvex::market
