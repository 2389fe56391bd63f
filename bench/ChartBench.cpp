// The chart of a 10,000-row result with two number fields, as the chart window draws it, beside
// the time the query itself takes to open:
//   - open:   the analysis of the result, the chart built and the first screen painted
//             (goal: with the query at most 0.5 s), for lines with points and for bars;
//   - paging: 50 points per page, every page drawn and painted in turn (goal: at most 50 ms
//             per page, the slowest page counted).
// Each is timed as the best of three runs.
#include "BenchMain.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DatabaseFile.h"
#include "platform/db/QueryCursor.h"
#include "reports/ChartAnalysis.h"
#include "reports/forms/ChartDrawing.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>

namespace {

using namespace dorvex;

constexpr int Rows = 10'000;
constexpr int PointsPerPage = 50;
constexpr int Runs = 3;

// A fresh file each run: labels, a whole number and a fraction per row.
void makeFile(db::Connection& connection)
{
    const QString folder = QDir(QDir::tempPath()).filePath(QStringLiteral("dorvex-bench"));
    QDir().mkpath(folder);
    const QString file = QDir(folder).filePath(QStringLiteral("chart-points.mdb"));
    QFile::remove(file);
    db::createDatabaseFile(file, QStringLiteral("pw"));
    connection.setConnectionString(db::ConnectionString::forJetFile(file, QStringLiteral("pw")));
    connection.open();
    connection.execute(QStringLiteral("CREATE TABLE Points (标签 VARCHAR(12), 甲 INTEGER, 乙 FLOAT)"));
    connection.execute(QStringLiteral("BEGIN"));
    for (int row = 0; row < Rows; ++row)
        connection.execute(QStringLiteral("INSERT INTO Points VALUES (?, ?, ?)"),
                           {QStringLiteral("第%1号").arg(row), (row * 37) % 1000, (row % 250) * 1.25});
    connection.execute(QStringLiteral("COMMIT"));
}

struct Figures
{
    double query = 0;
    double open[2] = {};
    double pageMean[2] = {};
    double pageWorst[2] = {};
} figures;

void BM_Chart(benchmark::State& state)
{
    db::Connection connection;
    makeFile(connection);
    db::QueryCursor query;
    query.setConnection(&connection);
    query.setSql(QStringLiteral("SELECT * FROM Points"));
    for (auto _ : state) {
        figures.query = bench::bestOf(Runs, [&] {
            query.close();
            query.open();
        });
        for (const int kind : {0, 1}) {
            TDateRec request;
            request.DefaultKind = kind;
            QChartView view;
            view.resize(1200, 800);
            std::unique_ptr<reports::ChartAnalysis> analysis;
            std::unique_ptr<ChartDrawing> drawing;
            figures.open[kind] = bench::bestOf(Runs, [&] {
                reports::SeriesKindTable kinds;
                analysis = std::make_unique<reports::ChartAnalysis>(request, query, kinds);
                QChart* old = view.chart();
                drawing = drawAnalysis(*analysis, request.Title);
                view.setChart(drawing->chart());
                delete old;
                view.grab();
            });
            reports::ChartPages& pages = analysis->pages;
            pages.setPointsPerPage(PointsPerPage);
            double total = 0;
            double worst = 0;
            for (int page = 1; page <= pages.pageCount(); ++page) {
                const double taken = bench::bestOf(Runs, [&] {
                    drawing->showPage(pages.firstPoint(), pages.pointCountOnPage());
                    view.grab();
                });
                total += taken;
                worst = std::max(worst, taken);
                pages.next();
            }
            figures.pageMean[kind] = total / pages.pageCount();
            figures.pageWorst[kind] = worst;
        }
    }
}

BENCHMARK(BM_Chart)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return dorvex::bench::runBenchmarks<QApplication>(argc, argv, [] {
        const Figures& f = figures;
        const char* kinds[] = {"lines with points", "bars"};
        std::printf("query of %d rows opened %.3f s\n", Rows, f.query);
        for (int kind = 0; kind < 2; ++kind) {
            std::printf("%s: chart made and painted %.3f s, with the query %.3f s (goal 0.5 s)\n", kinds[kind],
                        f.open[kind], f.query + f.open[kind]);
            std::printf("%s: %d points per page, %.1f ms a page, slowest %.1f ms (goal 50 ms)\n", kinds[kind],
                        PointsPerPage, f.pageMean[kind] * 1000, f.pageWorst[kind] * 1000);
        }
    });
}
