/*
 * Runs the random assignment of stalls to applicants in one area, for single or double stalls.
 * Applicants of the mode's table with SFXH set to the taking value are read in SFZH order, and
 * stalls of the matching type are read in SSGQ, TWBH order, each stall becoming an area$number
 * key. drawStalls then gives each applicant in turn one of the selected keys, drawn by a seeded
 * std::mt19937, so the same seed, applicants and selection reproduce the same result. The seed,
 * date, applicants and offered stalls are kept in a DrawRecord, whose text lines go with the
 * printed result.
 */
#include "market/StallDraw.h"

#include "market/MarketNames.h"
#include "platform/db/Connection.h"
#include "platform/db/QueryCursor.h"
#include "platform/db/Quote.h"
#include "platform/error/AppError.h"
#include "platform/print/PlainTextJob.h"
#include "platform/text/ShortDate.h"

#include <QRandomGenerator>
#include <random>

namespace dorvex::market {

namespace {

// The SFXH value an applicant must have to take part in the draw.
const QString Taking = QStringLiteral("是");
const QString Separator = QStringLiteral("  ");

// std::mt19937 is fixed by the standard to the bit; the distributions are not, so the pick is
// our own: rejection of the few top values that would favour small numbers.
class DrawRandom
{
public:
    explicit DrawRandom(quint32 seed) : engine_(seed) {}

    // Rejecting values below 2^32 mod n leaves a count of accepted values that is a multiple of n,
    // so each index is equally likely: for n = 3 the threshold is 1 and only 0 is rejected. A
    // count of 1 gives threshold 0 and always index 0. The count must be at least 1, and
    // drawStalls only calls this with a non-empty selection.
    int pick(int count)
    {
        const auto n = quint32(count);
        // quint32(-n) is 2^32 − n by unsigned wrap-around, and its remainder by n equals 2^32 mod
        // n.
        const quint32 threshold = quint32(-n) % n; // 2^32 mod n
        for (;;) {
            const quint32 value = quint32(engine_());
            if (value >= threshold)
                return int(value % n);
        }
    }

private:
    std::mt19937 engine_;
};

QString text(const QVariant& value)
{
    return value.toString();
}

// A value as a result or record line shows it: a line break typed into a name (or brought in by
// a transfer) would split the line, and the save pairs the i-th line with the i-th applicant.
QString oneLine(const QString& value)
{
    QString line = value;
    // CRLF is replaced first so that the pair becomes one space rather than two.
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    // Besides CR and LF, this covers vertical tab, form feed, the Unicode line and paragraph
    // separators, and NEL.
    for (const QChar breaker :
         {QChar(u'\r'), QChar(u'\n'), QChar(u'\v'), QChar(u'\f'), QChar(0x2028), QChar(0x2029), QChar(0x85)})
        line.replace(breaker, QLatin1Char(' '));
    return line;
}

} // namespace

QString drawStallType(DrawMode mode)
{
    return mode == DrawMode::Single ? QStringLiteral("单摊") : QStringLiteral("双摊");
}

QString drawApplicantTable(DrawMode mode)
{
    return mode == DrawMode::Single ? SingleApplicantTable : DoubleApplicantTable;
}

QString drawApplicantsSql(DrawMode mode, const QString& area)
{
    // The area and the SFXH value go through db::quoted; ordering by SFZH fixes the order in which
    // applicants draw.
    return QStringLiteral("SELECT * FROM ") + drawApplicantTable(mode) + QStringLiteral(" WHERE SSGQ=") +
           db::quoted(area) + QStringLiteral(" AND SFXH=") + db::quoted(Taking) +
           QStringLiteral(" ORDER BY SFZH");
}

QString drawStallsSql(DrawMode mode, const QString& area)
{
    return QStringLiteral("SELECT * FROM NM_001 WHERE SSGQ=") + db::quoted(area) +
           QStringLiteral(" and TWLX=") + db::quoted(drawStallType(mode)) +
           QStringLiteral(" ORDER BY SSGQ,TWBH");
}

QString drawStallKey(const QString& area, const QString& number)
{
    // '$' joins area and stall number into one key.
    return area + QLatin1Char('$') + number;
}

void openDrawApplicants(db::QueryCursor& query, db::Connection& connection, DrawMode mode,
                        const QString& area)
{
    // Closing first lets the same cursor be reopened for another mode or area.
    query.close();
    query.setConnection(&connection);
    query.setSql(drawApplicantsSql(mode, area));
    query.open();
}

QList<DrawApplicant> drawApplicantsOf(const db::DataSet& applicants)
{
    QList<DrawApplicant> list;
    // An inactive data set gives an empty list without reading any fields.
    if (!applicants.isActive())
        return list;
    // Column indexes are looked up once by name; each row is then read by index through valueAt.
    const auto column = [&applicants](const char* name) {
        return applicants.fieldByName(QString::fromLatin1(name))->index();
    };
    const int id = column("SFZH"), name = column("XM"), industry = column("CSHY"), sex = column("XB"),
              age = column("NL"), address = column("LXDZ"), phone = column("LXDH"),
              industryNumber = column("HYXH");
    const int count = applicants.recordCount();
    list.reserve(count);
    for (int row = 0; row < count; ++row) {
        list.append({text(applicants.valueAt(row, id)), text(applicants.valueAt(row, name)),
                     text(applicants.valueAt(row, industry)), applicants.valueAt(row, sex),
                     applicants.valueAt(row, age), applicants.valueAt(row, address),
                     applicants.valueAt(row, phone), applicants.valueAt(row, industryNumber)});
    }
    return list;
}

QStringList readDrawStallKeys(db::Connection& connection, DrawMode mode, const QString& area)
{
    db::QueryCursor stalls;
    stalls.setConnection(&connection);
    stalls.setSql(drawStallsSql(mode, area));
    stalls.open();
    const int areaColumn = stalls.fieldByName(stall::Area)->index();
    const int numberColumn = stalls.fieldByName(stall::Number)->index();
    QStringList keys;
    for (int row = 0; row < stalls.recordCount(); ++row)
        keys.append(
            drawStallKey(text(stalls.valueAt(row, areaColumn)), text(stalls.valueAt(row, numberColumn))));
    return keys;
}

quint32 newDrawSeed()
{
    return QRandomGenerator::system()->generate();
}

QStringList drawStalls(const QList<DrawApplicant>& applicants, DrawLists& lists, quint32 seed)
{
    // Fewer selected stalls than applicants throws before any key is moved, so both lists stay
    // unchanged.
    if (lists.selected.size() < applicants.size())
        throw AppError(TooFewStallsMessage);
    DrawRandom random(seed);
    QStringList lines;
    lines.reserve(applicants.size());
    for (const DrawApplicant& applicant : applicants) {
        // Each pick is from the keys still left, and takeAt removes the chosen key, so no stall
        // goes to two applicants; the key is then appended to available.
        const int k = random.pick(int(lists.selected.size()));
        const QString key = lists.selected.takeAt(k);
        // One line per applicant, in applicant order: key, SFZH, name and industry, joined by two
        // spaces and each flattened by oneLine.
        lines.append(key + Separator + oneLine(applicant.idNumber) + Separator + oneLine(applicant.name) +
                     Separator + oneLine(applicant.industry));
        lists.available.append(key);
    }
    return lines;
}

DrawRecord makeDrawRecord(quint32 seed, const QDate& date, const QString& area, DrawMode mode,
                          const QList<DrawApplicant>& applicants, const QStringList& offered)
{
    // applicants starts empty and gets one flattened "SFZH name" entry per applicant; offered is
    // stored as given.
    DrawRecord record{seed, date, area, mode, {}, offered};
    for (const DrawApplicant& applicant : applicants)
        record.applicants.append(oneLine(applicant.idNumber + QLatin1Char(' ') + applicant.name));
    return record;
}

QStringList drawRecordLines(const DrawRecord& record)
{
    return {
        QStringLiteral("随机种子：%1").arg(record.seed),
        QStringLiteral("选号日期：%1").arg(text::shortDate(record.date)),
        QStringLiteral("管区：%1    类型：%2").arg(record.area, drawStallType(record.mode)),
        QStringLiteral("参选人（%1人，按身份证号顺序）：%2")
            .arg(record.applicants.size())
            .arg(record.applicants.join(QStringLiteral("，"))),
        QStringLiteral("参选摊位（%1个，按选中顺序）：%2")
            .arg(record.offered.size())
            .arg(record.offered.join(QStringLiteral("，"))),
    };
}

QString drawRecordLine(const DrawRecord& record)
{
    return drawRecordLines(record).join(QStringLiteral("    "));
}

print::PrintJob drawResultPrintJob(const std::optional<DrawRecord>& record, const QStringList& lines)
{
    // Result lines are joined with CRLF; the record's lines are passed only when there is a
    // record, otherwise an empty list is passed.
    return print::plainTextPrintJob(DrawResultTitle, lines.join(QStringLiteral("\r\n")),
                                    record ? drawRecordLines(*record) : QStringList());
}

} // namespace dorvex::market
