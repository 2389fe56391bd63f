// The query grid on the bench file of 1,000,000 stall rows (StallFile.h), each figure against
// the nearest thing the engine or the standard library does alone:
//   - open:    opening the table cursor, then the grid made over it and fitted (goal: both
//              together at most 1.5x the open alone), and the first screen painted (goal 0.2 s);
//   - group:   grouping by the trade column HYBM (37 groups; goal 0.3 s), then expanding and
//              collapsing every group (goal 0.1 s each);
//   - sort:    sorting by two columns (HYBM, then MJ), against sorting the same values in a
//              std::vector (goal at most 2x);
//   - exports: .xlsx, .htm and .txt of all rows, against the sqlcipher command line writing the
//              same rows with .mode csv (goals at most 2x, 1.5x, 1.5x).
// Each is timed as the best of three runs. The exports are also compared by the processor time
// they take (ours, and the command line's as a child process), which a busy machine disturbs less
// than the time on the clock.
#include "BenchMain.h"
#include "StallFile.h"

#include "platform/db/TableCursor.h"
#include "reports/ExportFile.h"
#include "reports/ExportRows.h"
#include "reports/forms/QueryGrid.h"
#include "reports/forms/QueryGridModel.h"

#include <QApplication>
#include <QProcess>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <numeric>
#include <sys/resource.h>
#include <time.h>

namespace {

using namespace dorvex;
using namespace dorvex::bench;

constexpr int Runs = 3;

double processorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

double childProcessorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The least processor time of three runs, by the given clock.
double leastProcessor(const std::function<void()>& work, double (*clock)())
{
    double least = 0;
    for (int run = 0; run < Runs; ++run) {
        const double start = clock();
        work();
        const double used = clock() - start;
        if (least == 0 || used < least)
            least = used;
    }
    return least;
}

double best(const std::function<void()>& work, const std::function<void()>& before = {})
{
    double fastest = 0;
    for (int run = 0; run < Runs; ++run) {
        if (before)
            before();
        const auto start = std::chrono::steady_clock::now();
        work();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (fastest == 0 || seconds < fastest)
            fastest = seconds;
    }
    return fastest;
}

void openCursor(db::TableCursor& cursor, Connection& connection)
{
    cursor.close();
    cursor.setConnection(&connection);
    cursor.setTableName(QStringLiteral("Stall"));
    cursor.open();
}

struct Figures
{
    double open = 0, prepare = 0, firstPaint = 0, group = 0, expand = 0, collapse = 0;
    double sort = 0, vectorSort = 0, xlsx = 0, htm = 0, txt = 0, csv = 0;
    double xlsxCpu = 0, htmCpu = 0, txtCpu = 0, csvCpu = 0;
} figures;

void BM_QueryGrid(benchmark::State& state)
{
    const QString file = benchFile();
    makeFileOnce(file);
    Connection connection;
    openOn(connection, file);
    db::TableCursor cursor;
    for (auto _ : state) {
        figures.open = best([&] { openCursor(cursor, connection); });
        const reports::DataSetRows rows(cursor, reports::DataSetRows::Fields::All);
        std::unique_ptr<QueryGrid> grid;
        figures.prepare = best([&] {
            grid = std::make_unique<QueryGrid>(rows);
            grid->resize(1200, 800);
            grid->fitColumns();
        });
        figures.firstPaint = best([&] { grid->grab(); });

        const int trade = cursor.fieldByName(QStringLiteral("HYBM"))->index();
        const int area = cursor.fieldByName(QStringLiteral("MJ"))->index();
        figures.group = best([&] { grid->setGrouping({trade}); },
                             [&] {
                                 grid->setGrouping({});
                                 grid->gridModel().reload(); // the values are read again each run
                             });
        figures.expand = best([&] { grid->expandAll(); }, [&] { grid->collapseAll(); });
        figures.collapse = best([&] { grid->collapseAll(); }, [&] { grid->expandAll(); });

        grid->setGrouping({});
        figures.sort = best([&] { grid->gridModel().arrange({}, {{trade, false}, {area, false}}); });
        std::vector<std::pair<QString, double>> values(std::size_t(rows.rowCount()));
        for (qsizetype row = 0; row < rows.rowCount(); ++row)
            values[std::size_t(row)] = {rows.cell(row, trade).text, *rows.cell(row, area).number};
        figures.vectorSort = best([&] {
            std::vector<qsizetype> order(values.size());
            std::iota(order.begin(), order.end(), qsizetype(0));
            std::stable_sort(order.begin(), order.end(), [&values](qsizetype a, qsizetype b) {
                return values[std::size_t(a)] < values[std::size_t(b)];
            });
        });

        const QString folder = benchFolder();
        const auto exportTo = [&](const char* name, reports::ExportFormat format) {
            return [&rows, &folder, name, format] {
                reports::exportToFile(rows, QDir(folder).filePath(QString::fromLatin1(name)), format);
            };
        };
        const auto commandLineCsv = [&] {
            QProcess process;
            process.setStandardOutputFile(QDir(folder).filePath("grid.csv"));
            process.start(QStringLiteral("sqlcipher"), {file});
            process.write(QStringLiteral("PRAGMA key='%1';\n.headers on\n.mode csv\nSELECT * FROM Stall;\n")
                              .arg(QString::fromLatin1(Password))
                              .toUtf8());
            process.closeWriteChannel();
            process.waitForFinished(-1);
        };
        figures.xlsx = best(exportTo("grid.xlsx", reports::ExportFormat::Xlsx));
        figures.htm = best(exportTo("grid.htm", reports::ExportFormat::Html));
        figures.txt = best(exportTo("grid.txt", reports::ExportFormat::Text));
        figures.csv = best(commandLineCsv);
        figures.xlsxCpu = leastProcessor(exportTo("grid.xlsx", reports::ExportFormat::Xlsx), processorSeconds);
        figures.htmCpu = leastProcessor(exportTo("grid.htm", reports::ExportFormat::Html), processorSeconds);
        figures.txtCpu = leastProcessor(exportTo("grid.txt", reports::ExportFormat::Text), processorSeconds);
        figures.csvCpu = leastProcessor(commandLineCsv, childProcessorSeconds);
    }
}

BENCHMARK(BM_QueryGrid)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return dorvex::bench::runBenchmarks<QApplication>(argc, argv, [] {
        const Figures& f = figures;
        std::printf("open %.3f s, grid made and fitted %.3f s: (open + grid) / open %.2f\n", f.open, f.prepare,
                    (f.open + f.prepare) / f.open);
        std::printf("first screen painted %.3f s\n", f.firstPaint);
        std::printf("group by HYBM %.3f s, expand all %.3f s, collapse all %.3f s\n", f.group, f.expand, f.collapse);
        std::printf("sort by two columns %.3f s / std::vector %.3f s: %.2f\n", f.sort, f.vectorSort, f.sort / f.vectorSort);
        std::printf("export xlsx %.3f s, htm %.3f s, txt %.3f s / command line csv %.3f s: %.2f, %.2f, %.2f\n", f.xlsx,
                    f.htm, f.txt, f.csv, f.xlsx / f.csv, f.htm / f.csv, f.txt / f.csv);
        std::printf("by processor time: xlsx %.3f s, htm %.3f s, txt %.3f s / command line csv %.3f s: %.2f, %.2f, %.2f\n",
                    f.xlsxCpu, f.htmCpu, f.txtCpu, f.csvCpu, f.xlsxCpu / f.csvCpu, f.htmCpu / f.csvCpu,
                    f.txtCpu / f.csvCpu);
    });
}
