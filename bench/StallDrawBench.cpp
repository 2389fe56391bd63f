// The stall-number draw of 5,000 applicants onto 5,000 stalls and its save, as the window does them
// (read the applicants and the stalls, draw, write every stall in one transaction). Goal: under 1 s
// together. Timed as the best of three runs on a fresh copy of the database each time.
#include "BenchMain.h"
#include "StallFile.h"

#include "market/DataExtraction.h"
#include "market/StallDraw.h"
#include "market/StallDrawSave.h"
#include "platform/db/QueryCursor.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

using namespace dorvex;
using namespace dorvex::bench;

// Both the applicant count and the stall count. makeDrawFile generates exactly this many of each,
// and a run whose save reports another number of written stalls is flagged on stderr.
constexpr int Count = 5000;
const QString Area = QStringLiteral("蔬菜区");

// Seconds of the fastest run, split at the read, draw and save boundaries. All four come from the
// same run, and main prints them after the benchmarks.
struct Figures
{
    double read = 0, draw = 0, save = 0, total = 0;
} figures;

// Builds the source file from scratch in one transaction committed at the end: one NM_007 row for
// the area, then Count stalls and Count applicants, all in that area.
void makeDrawFile(const QString& file)
{
    QFile::remove(file);
    market::createTemplateDatabase(file);
    Connection connection;
    openOn(connection, file);
    db::Transaction transaction(connection);
    connection.execute(QStringLiteral("INSERT INTO NM_007 (XH, GQMC) VALUES (1, ?)"), {Area});
    // The recursive CTE yields i = 1..Count. Stall i gets TWBH 'A' || i and a six-digit TWXH, so i
    // = 42 gives A42 and 000042.
    connection.execute(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                       "INSERT INTO NM_001 (SSGQ, TWBH, TWXH, TWLX, TWMJ, YZJG) "
                       "SELECT ?, 'A' || i, printf('%06d', i), '单摊', 9.5, 1800.5 FROM n")
            .arg(Count),
        {Area});
    // Applicant i's SFZH ends in i * 7919, padded to eight digits. The largest, 5000 * 7919 =
    // 39,595,000, stays below 100000000, so the modulo never wraps and every SFZH is distinct; i =
    // 1 gives 110101197000007919.
    connection.execute(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                       "INSERT INTO NM_014 (SSGQ, SFZH, XM, XB, NL, SFXH, HYXH, CSHY, LXDH, LXDZ) "
                       "SELECT ?, printf('1101011970%08d', i * 7919 % 100000000), '申请人' || i, '男', "
                       "40, '是', 1, '蔬菜', '13900000000', '人民路' || i || '号' FROM n")
            .arg(Count),
        {Area});
    transaction.commit();
}

// The untouched file is built once. Each of the three runs works on a fresh copy of it, so no run
// sees stalls that an earlier run's save already wrote.
void BM_StallDraw(benchmark::State& state)
{
    QDir().mkpath(benchFolder());
    const QString original = QDir(benchFolder()).filePath(QStringLiteral("draw-5000.mdb"));
    const QString file = QDir(benchFolder()).filePath(QStringLiteral("draw-5000-run.mdb"));
    makeDrawFile(original);
    for (auto _ : state) {
        for (int run = 0; run < 3; ++run) {
            QFile::remove(file);
            QFile::copy(original, file);
            Connection connection;
            openOn(connection, file);
            // The clock starts after the connection opens, so opening the copy is not counted.
            const auto start = std::chrono::steady_clock::now();
            db::QueryCursor applicantQuery;
            market::openDrawApplicants(applicantQuery, connection, market::DrawMode::Single, Area);
            const QList<market::DrawApplicant> applicants = market::drawApplicantsOf(applicantQuery);
            // Only the second member of DrawLists is filled, with the area's stall keys for
            // single-stall mode. The same lists feed both the offered-stall read and the draw.
            market::DrawLists lists{{},
                                    market::readDrawStallKeys(connection, market::DrawMode::Single, Area)};
            const market::OfferedStalls holders =
                market::readOfferedStalls(connection, lists.selected);
            const auto read = std::chrono::steady_clock::now();
            const QStringList lines = market::drawStalls(applicants, lists, 20240131);
            const auto drawn = std::chrono::steady_clock::now();
            const int written =
                market::saveDrawResult(connection, lines, applicants, holders, QDate(2024, 1, 31));
            const auto saved = std::chrono::steady_clock::now();
            // A short save is reported, but its timing is still kept.
            if (written != Count)
                std::fprintf(stderr, "wrote %d stalls, not %d\n", written, Count);
            const auto seconds = [](auto from, auto to) {
                return std::chrono::duration<double>(to - from).count();
            };
            const double total = seconds(start, saved);
            // Keeps the run with the smallest total. The zero check lets the first run fill the
            // figures.
            if (figures.total == 0 || total < figures.total)
                figures = {seconds(start, read), seconds(read, drawn), seconds(drawn, saved), total};
        }
    }
}

// Iterations(1) makes the state loop run once, so the figures come from exactly the three inner
// runs.
BENCHMARK(BM_StallDraw)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return dorvex::bench::runBenchmarks<QCoreApplication>(argc, argv, [] {
        const Figures& f = figures;
        std::printf("draw of %d onto %d: read %.3f s, draw %.3f s, save %.3f s, together %.3f s (goal < 1 s)\n",
                    Count, Count, f.read, f.draw, f.save, f.total);
    });
}
