// Backup of the demo data folder grown by 1,000,000 receipts and their lines (made once in the
// temp folder and kept), against `cp` of its two databases. Goal: at most 1.5x. The backup
// decrypts and encrypts every page through the engine, so that it may run while clerks write;
// cp copies bytes. Each is timed as the best of three runs, the two taking turns; the backup's
// processor time is printed beside, as on a busy computer the wall time follows the load.
#include "BenchMain.h"
#include "StallFile.h"

#include "app/Backup.h"
#include "app/DataFolderSetup.h"
#include "app/DatabaseFiles.h"
#include "market/DemoData.h"

#include <QDate>
#include <QProcess>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>

namespace {

using namespace dorvex;
using namespace dorvex::bench;

constexpr int Runs = 3;
constexpr int Receipts = 1'000'000;

QString inBench(const QString& name)
{
    return QDir(benchFolder()).filePath(name);
}

void makeFolderOnce(const QString& folder)
{
    const QString application = QDir(folder).filePath(ApplicationDatabaseFile);
    if (QFileInfo::exists(application)) {
        Connection connection;
        openOn(connection, application);
        auto count = connection.prepare(QStringLiteral("SELECT COUNT(*) FROM NM_009 WHERE PJBH LIKE 'B%'"));
        if (count->step() && count->integer(0) == Receipts)
            return;
    }
    std::fprintf(stderr, "making %s ...\n", qPrintable(folder));
    createDataFolder(folder, true,
                     [](db::Connection& connection) { market::fillDemoData(connection, QDate(2024, 1, 29)); });
    Connection connection;
    openOn(connection, application);
    db::Transaction transaction(connection);
    connection.execute(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                       "INSERT INTO NM_009 (PJBH, SSGQ, TWBH, TWXH, KPRQ, JKDW, ZG, KJ, SKR) "
                       "SELECT printf('B%08d', i), SSGQ, TWBH, TWXH, date('2004-01-01', '+' || (i % 1826) || ' days'), "
                       "YZXM, '张主管', '李会计', '王出纳' FROM n, (SELECT * FROM NM_001 ORDER BY SSGQ, TWBH LIMIT 1)")
            .arg(Receipts));
    connection.execute(QStringLiteral("INSERT INTO NM_010 (PJBH, KPRQ, FYMC, QX, JLDW, SL, DJ, JE, BZ) "
                                      "SELECT PJBH, KPRQ, '卫生费', 1, '月', 1, 30, 30, '' FROM NM_009 "
                                      "WHERE PJBH LIKE 'B%'"));
    transaction.commit();
}

struct Figures
{
    double backup = 0, copy = 0, backupProcessor = 0;
    qint64 archiveSize = 0;
} figures;

void BM_Backup(benchmark::State& state)
{
    const QString data = inBench(QStringLiteral("backup-data"));
    makeFolderOnce(data);
    const QString archives = inBench(QStringLiteral("backup-archives"));
    const QString copies = inBench(QStringLiteral("backup-cp"));
    for (auto _ : state) {
        for (int run = 0; run < Runs; ++run) {
            QDir(archives).removeRecursively();
            const std::clock_t processorStart = std::clock();
            QString archive;
            figures.backup = fastest(figures.backup, timed([&] { archive = backupDataFolder(data, archives); }));
            const double processor = double(std::clock() - processorStart) / CLOCKS_PER_SEC;
            figures.backupProcessor = fastest(figures.backupProcessor, processor);
            figures.archiveSize = QFileInfo(archive).size();
            QDir(copies).removeRecursively();
            QDir().mkpath(copies);
            figures.copy = fastest(figures.copy, timed([&] {
                                       QProcess::execute(QStringLiteral("cp"),
                                                         {QDir(data).filePath(SystemDatabaseFile),
                                                          QDir(data).filePath(ApplicationDatabaseFile), copies});
                                   }));
        }
    }
}

BENCHMARK(BM_Backup)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return dorvex::bench::runBenchmarks<QCoreApplication>(argc, argv, [] {
        const Figures& f = figures;
        std::printf("backup %.3f s (processor %.3f s) / cp of the two files %.3f s: %.2f (goal <= 1.5)\n", f.backup,
                    f.backupProcessor, f.copy, f.backup / f.copy);
        std::printf("archive %lld bytes\n", (long long)f.archiveSize);
    });
}
