/*
 * Runs the stall draw from the command line and opens only the application database. It reads the
 * area's applicants and the offered stalls, then draws with a seed that was either given or
 * freshly made. The record lines and the result lines are printed before anything is written, so
 * with --save the printed result is the one saved. offeredStalls either takes every stall of the
 * area and type or checks each named stall against its own area's stalls, reading each area once.
 */
#include "admin/Commands.h"
#include "admin/Console.h"
#include "admin/DataFolderOption.h"

#include "app/Database.h"
#include "app/DatabaseFiles.h"
#include "market/StallDraw.h"
#include "market/StallDrawSave.h"
#include "platform/db/Connection.h"
#include "platform/db/QueryCursor.h"
#include "platform/error/AppError.h"

#include <QDate>
#include <QSet>

namespace dorvex::admin {

const char* const DrawHelp =
    R"(Usage: dorvex-admin draw [--data DIR] [--double] [--seed N] [--date YYYY-MM-DD] [--save]
                         AREA [STALL...]

The stall-number draw of the window, from the command line: the applicants of AREA
who take part (SFXH "是"), in identity-card order, each draw a stall at random from
the stalls offered. Prints what the window's status bar and printout show (the seed,
the date, the area, the applicants, the stalls offered), an empty line, then one
result line per applicant: AREA$STALL  SFZH  XM  CSHY. The same seed, applicants and
stalls in the same order always give the same lines, in the window too: this is how
a draw is checked.

STALL is a stall number of AREA or a key AREA$NUMBER of another area, in the order
of the window's selected list; without any, every stall of AREA of the draw's type
(in area and number order).

  --data DIR          the data folder (default: the one ShellDesktop.ini names in the
                      program folder, or the program folder itself)
  --double            the double-stall draw (NM_015, "双摊"); default the single one
                      (NM_014, "单摊")
  --seed N            the seed, 0 to 4294967295 (default: a fresh one from the
                      system's random source, printed)
  --date YYYY-MM-DD   the working date: the start of the leases (default: today)
  --save              write the result: each stall gets its applicant as owner with a
                      one-month short lease, all in one transaction
  --help              show this text
)";

namespace {

// Parsed options with their defaults: the single draw, no seed yet (a new one is made later),
// today as the working date, and no saving.
struct DrawOptions
{
    QString dataFolder;
    market::DrawMode mode = market::DrawMode::Single;
    std::optional<quint32> seed;
    QDate date = QDate::currentDate();
    bool save = false;
    QString area;
    QStringList stalls;
};

// Returns the argument after the option at index and moves index onto it, so the caller's loop
// resumes after the value; a trailing option without a value is a UsageError.
QString optionValue(const QStringList& arguments, qsizetype& index)
{
    if (index + 1 >= arguments.size())
        throw UsageError(QStringLiteral("draw: %1 needs a value").arg(arguments[index]));
    return arguments[++index];
}

DrawOptions parseOptions(const QStringList& arguments)
{
    DrawOptions options;
    QStringList positional;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--data")) {
            options.dataFolder = optionValue(arguments, i);
        } else if (argument == QLatin1String("--double")) {
            options.mode = market::DrawMode::Double;
        } else if (argument == QLatin1String("--save")) {
            options.save = true;
        } else if (argument == QLatin1String("--seed")) {
            const QString text = optionValue(arguments, i);
            bool ok = false;
            // toUInt sets ok false for text that is not a whole number fitting quint32, e.g.
            // "4294967296", and that becomes a UsageError.
            const quint32 seed = text.toUInt(&ok);
            if (!ok)
                throw UsageError(
                    QStringLiteral("draw: --seed needs a whole number 0 to 4294967295, not \"%1\"")
                        .arg(text));
            options.seed = seed;
        } else if (argument == QLatin1String("--date")) {
            const QString text = optionValue(arguments, i);
            options.date = QDate::fromString(text, Qt::ISODate);
            if (!options.date.isValid())
                throw UsageError(
                    QStringLiteral("draw: --date needs a date YYYY-MM-DD, not \"%1\"").arg(text));
        } else if (argument.startsWith(QLatin1String("--"))) {
            throw UsageError(QStringLiteral("draw: unknown option %1").arg(argument));
        } else {
            positional.append(argument);
        }
    }
    if (positional.isEmpty())
        throw UsageError(QStringLiteral("draw: the area is missing"));
    // The first positional word is the area, and the rest in the order given are the stalls; the
    // result lines depend on that order as well as on the seed.
    options.area = positional.takeFirst();
    options.stalls = positional;
    return options;
}

// The selected list: the stalls named, each checked against the stalls of its area and type.
QStringList offeredStalls(db::Connection& connection, const DrawOptions& options)
{
    // With no stalls named, every stall of the area and the draw's type is offered, in the order
    // readDrawStallKeys returns.
    if (options.stalls.isEmpty())
        return market::readDrawStallKeys(connection, options.mode, options.area);
    QHash<QString, QSet<QString>> known;
    QStringList offered;
    for (const QString& stall : options.stalls) {
        // A bare number is joined to the draw's area into a key, while a word holding '$' is taken
        // as a key of its own area, e.g. "B$7" stays as it is.
        const QString key =
            stall.contains(QLatin1Char('$')) ? stall : market::drawStallKey(options.area, stall);
        const QString area = key.section(QLatin1Char('$'), 0, 0);
        // Each area's keys are read once and kept as a set, so naming many stalls of one area
        // costs one read.
        if (!known.contains(area)) {
            const QStringList keys = market::readDrawStallKeys(connection, options.mode, area);
            known.insert(area, QSet<QString>(keys.cbegin(), keys.cend()));
        }
        if (!known[area].contains(key))
            throw AppError(
                QStringLiteral("没有%1类型的摊位“%2”。").arg(market::drawStallType(options.mode), key));
        // A stall named twice is refused rather than offered twice.
        if (offered.contains(key))
            throw AppError(QStringLiteral("摊位“%1”给出了两次。").arg(key));
        offered.append(key);
    }
    return offered;
}

} // namespace

int runDraw(const QStringList& arguments)
{
    const DrawOptions options = parseOptions(arguments);
    db::Connection connection;
    OpenJetDatabase(connection, dataPathFor(options.dataFolder) + ApplicationDatabaseFile,
                    SystemDatabasePassword);

    db::QueryCursor applicantQuery;
    market::openDrawApplicants(applicantQuery, connection, options.mode, options.area);
    const QList<market::DrawApplicant> applicants = market::drawApplicantsOf(applicantQuery);
    // DrawLists gets an empty first list and the checked stalls as its selected list.
    market::DrawLists lists{{}, offeredStalls(connection, options)};
    // The current holders of the offered stalls are read before the draw and are used only when
    // saving.
    const market::OfferedStalls holders = market::readOfferedStalls(connection, lists.selected);
    // The seed in use goes into the record, so a fresh seed is printed and the same draw can be
    // run again with --seed.
    const quint32 seed = options.seed.value_or(market::newDrawSeed());
    const market::DrawRecord record =
        market::makeDrawRecord(seed, options.date, options.area, options.mode, applicants, lists.selected);
    const QStringList lines = market::drawStalls(applicants, lists, seed);

    QString out = market::drawRecordLines(record).join(QLatin1Char('\n')) + QStringLiteral("\n\n");
    for (const QString& line : lines)
        out += line + QLatin1Char('\n');
    writeOut(out);
    // Saving comes after printing, so if saving fails the drawn lines are already on the console.
    if (options.save) {
        const int written = market::saveDrawResult(connection, lines, applicants, holders, options.date);
        writeOut(QStringLiteral("\n已保存%1个摊位。\n").arg(written));
    }
    return 0;
}

} // namespace dorvex::admin
