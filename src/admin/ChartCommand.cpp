/*
 * Implements the chart subcommand. parseOptions fills a TDateRec request and the output file.
 * runChart opens only the application database, runs the statement through the data module's
 * query, and hands the open query to ChartAnalysis and drawAnalysis. It saves the drawn chart as a
 * picture or a PDF, chosen by the file suffix, from a scene that no view shows.
 */
#include "admin/Commands.h"
#include "admin/Console.h"
#include "admin/DataFolderOption.h"

#include "app/DataModules.h"
#include "app/Database.h"
#include "app/DatabaseFiles.h"
#include "app/SysParam.h"
#include "reports/ChartAnalysis.h"
#include "reports/forms/ChartDrawing.h"
#include "reports/forms/ChartOutput.h"

#include <QChart>
#include <QFileInfo>
#include <QGraphicsScene>

namespace dorvex::admin {

const char* const ChartHelp =
    R"(Usage: dorvex-admin chart [--data DIR] [--title T] [--kind 0-5] [--labels] SQL FILE

Runs one SELECT statement on the application database Varnolt.MDB, unchanged, and
draws its result as the chart window does: the first field labels the points, and
every number field becomes a series. FILE ends in .png (a picture of 1100 x 770
pixels) or .pdf (one landscape A4 page).

  --data DIR   the data folder (default: the one ShellDesktop.ini names in the
               program folder, or the program folder itself)
  --title T    the chart's title (default: 通用数据曲线分析图)
  --kind N     how the series are drawn: 0 line with points (default), 1 bars,
               2 pie (only the first number field), 3 points, 4 area, 5 line
  --labels     show the values (a pie: each slice's share and the total)
  --help       show this text

The file is written under a temporary name and takes its name only when whole.
Exit code 1 with the database's message for a statement it refuses, or with a
message for a file that cannot be written.
)";

namespace {

// The request carries the statement, title, default series kind and label flag.
struct ChartOptions
{
    QString dataFolder;
    TDateRec request;
    QString file;
};

// Accepts 0 up to SeriesKindCount - 1. Text that is not a whole number, or is out of range, is a
// usage error.
int kindOption(const QString& value)
{
    bool number = false;
    const int kind = value.toInt(&number);
    if (!number || kind < 0 || kind >= reports::SeriesKindCount)
        throw UsageError(QStringLiteral("chart: --kind takes a number from 0 to 5, not %1").arg(value));
    return kind;
}

// --labels is a bare flag, while --data, --title and --kind each consume the next argument.
// Unknown -- options are refused, and the rest are positional.
ChartOptions parseOptions(const QStringList& arguments)
{
    ChartOptions options;
    QStringList positional;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--labels")) {
            options.request.ShowLabels = true;
        } else if (argument == QLatin1String("--data") || argument == QLatin1String("--title") ||
                   argument == QLatin1String("--kind")) {
            // Checked before ++i, so a trailing option cannot read past the list.
            if (i + 1 >= arguments.size())
                throw UsageError(QStringLiteral("chart: %1 needs a value").arg(argument));
            const QString& value = arguments[++i];
            if (argument == QLatin1String("--data"))
                options.dataFolder = value;
            else if (argument == QLatin1String("--title"))
                options.request.Title = value;
            else
                options.request.DefaultKind = kindOption(value);
        } else if (argument.startsWith(QLatin1String("--"))) {
            throw UsageError(QStringLiteral("chart: unknown option %1").arg(argument));
        } else {
            positional.append(argument);
        }
    }
    // Exactly two positionals: the statement first, then the file.
    if (positional.size() != 2)
        throw UsageError(QStringLiteral("chart: give the statement and the file"));
    options.request.Sql = positional[0];
    options.file = positional[1];
    // The suffix is compared in lower case, so chart.PNG is accepted.
    const QString suffix = QFileInfo(options.file).suffix().toLower();
    if (suffix != QLatin1String("png") && suffix != QLatin1String("pdf"))
        throw UsageError(QStringLiteral("chart: the file must end in .png or .pdf"));
    return options;
}

} // namespace

int runChart(const QStringList& arguments)
{
    const ChartOptions options = parseOptions(arguments);

    // Set first, since the database path below is built from it.
    SysParam.DataPath = dataPathFor(options.dataFolder);
    TDataModules modules;
    OpenJetDatabase(modules.UserADOConnection, SysParam.DataPath + ApplicationDatabaseFile,
                    SystemDatabasePassword);
    // The data module's query is bound to the application connection before the statement is set,
    // and the statement runs as given.
    db::QueryCursor& query = modules.UserADOQuery;
    query.setConnection(&modules.UserADOConnection);
    query.setSql(options.request.Sql);
    query.open();

    // Kinds chosen in no window: every field takes the one asked for.
    reports::SeriesKindTable kinds;
    reports::ChartAnalysis analysis(options.request, query, kinds);
    const std::unique_ptr<ChartDrawing> drawing = drawAnalysis(analysis, options.request.Title);
    // Declared after drawing, so it is destroyed first and deletes the chart it owns before
    // drawing goes.
    QGraphicsScene scene;
    scene.addItem(drawing->chart()); // the scene owns the chart from here
    drawing->chart()->resize(1000, 700);
    saveChart(*drawing->chart(), options.request.Title, options.file);
    return 0;
}

} // namespace dorvex::admin
