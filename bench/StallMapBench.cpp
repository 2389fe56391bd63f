// The stall map of an area of 5,000 stalls, beside the time its query alone takes to open:
//   - open:    the area's query, the stalls read with their colours, marks and hints, the counts,
//              and the grid laid out (goal: at most 3 times the query alone);
//   - repaint: the map scrolled a page at a time through the whole area and every screen
//              painted (goal: the slowest screen within a frame, 16 ms).
// Each is timed as the best of five runs.
#include "BenchMain.h"
#include "market/DataExtraction.h"
#include "market/StallMapArea.h"
#include "market/forms/StallCellPainter.h"
#include "market/forms/StallMapView.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/QueryCursor.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>

namespace {

using namespace dorvex;

constexpr int Stalls = 5000;
constexpr int Runs = 5;
const QString Area = QStringLiteral("蔬菜区");

// The area's stalls, most of them let, in sixteen industries, leases ending over the next year
// (some ended, some within the week), beside another area of the same size.
void makeFile(db::Connection& connection)
{
    const QString folder = QDir(QDir::tempPath()).filePath(QStringLiteral("dorvex-bench"));
    QDir().mkpath(folder);
    const QString file = QDir(folder).filePath(QStringLiteral("stall-map-%1.mdb").arg(Stalls));
    QFile::remove(file);
    market::createTemplateDatabase(file);
    connection.setConnectionString(db::ConnectionString::forJetFile(file, QStringLiteral("pelorintavk")));
    connection.open();
    for (const QString& area : {Area, QStringLiteral("水产区")})
        connection.execute(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "INSERT INTO NM_001 (SSGQ, TWBH, TWXH, TWLX, TWMJ, YZJG, YZXM, SFZH, XB, CSHY, "
                           "HYXH, KSRQ, ZYQX, "
                           "JSRQ, YHLX, ZZJ) SELECT ?, 'A' || i, printf('A%04d', i), '单摊', 9.5, 1800, "
                           "CASE WHEN i % 7 = 0 THEN NULL ELSE '业主' || i END, '110101197001010011', '男', "
                           "CASE WHEN i % 7 = 0 THEN NULL ELSE '行业' || (i % 16 + 1) END, "
                           "CASE WHEN i % 7 = 0 THEN NULL ELSE i % 16 + 1 END, date('now', '-6 months'), 12, "
                           "CASE WHEN i % 7 = 0 THEN NULL ELSE date('now', (i % 400 - 30) || ' days') END, "
                           "'长期', 21600 "
                           "FROM n")
                .arg(Stalls),
            {area});
}

struct Figures
{
    double query = 0;
    double open = 0;
    double screenMean = 0;
    double screenWorst = 0;
    int screens = 0;
} figures;

void BM_StallMap(benchmark::State& state)
{
    db::Connection connection;
    makeFile(connection);
    db::QueryCursor query;
    TStallMapView view;
    view.resize(1000, 700);
    view.show();
    const QPixmap picture = market::expiryPicture(QStringLiteral(":/icons/Message.BMP"));
    for (auto _ : state) {
        figures.query = bench::bestOf(Runs, [&] {
            query.close();
            query.setConnection(&connection);
            query.setSql(market::stallAreaSql(Area));
            query.open();
        });
        const QDate today = QDate::currentDate();
        figures.open = bench::bestOf(Runs, [&] {
            std::vector<market::MapStall> stalls = market::openStallArea(query, connection, Area, today);
            const market::StallCounts counts = market::countStalls(stalls);
            benchmark::DoNotOptimize(market::lettingRate(counts));
            view.setStalls(std::move(stalls), -1, picture, false);
        });

        QScrollBar* scroll = view.verticalScrollBar();
        double total = 0;
        double worst = 0;
        int screens = 0;
        for (int at = 0; at <= scroll->maximum(); at += scroll->pageStep()) {
            scroll->setValue(at);
            const double taken = bench::bestOf(Runs, [&] { view.viewport()->grab(); });
            total += taken;
            worst = std::max(worst, taken);
            ++screens;
        }
        figures.screens = screens;
        figures.screenMean = total / std::max(screens, 1);
        figures.screenWorst = worst;
    }
}

BENCHMARK(BM_StallMap)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks<QApplication>(argc, argv, [] {
        const Figures& f = figures;
        std::printf(
            "area of %d stalls: query alone %.4f s, area opened and laid out %.4f s, ratio %.2f (goal <= 3)\n",
            Stalls, f.query, f.open, f.query > 0 ? f.open / f.query : 0.0);
        std::printf("%d screens painted: mean %.2f ms, slowest %.2f ms (goal <= 16 ms)\n", f.screens,
                    f.screenMean * 1000, f.screenWorst * 1000);
    });
}
