// Arrears of a market with 5,000 let stalls and 100,000 invoice lines (20,000 invoices of five
// lines, one of them rent), made once in the temp folder and kept. Goal: the list within 0.3 s.
// Timed as the best of three: the list in process, and `dorvex-admin arrears` as the user runs it.
#include "BenchMain.h"
#include "StallFile.h"

#include "app/DatabaseFiles.h"
#include "market/Arrears.h"

#include <QCoreApplication>
#include <QProcess>

#include <cstdio>

namespace {

using namespace dorvex;
using namespace dorvex::bench;

// Each of the 5,000 stall values that `i % Stalls` can take gets four invoices, because the
// invoice query counts i up to 20,000 and takes i modulo this.
constexpr int Stalls = 5'000;
constexpr int Invoices = 20'000;
// The fixed day the arrears are reckoned on. It is handed to findArrears and, in ISO form, to the
// command's --date, so both timings answer for the same day.
const QDate On(2026, 12, 13);

// Filled by BM_Arrears and read by main's report only after the benchmarks have run. list and
// command are seconds; owing is the number of entries findArrears returned.
struct Figures
{
    double list = 0;
    double command = 0;
    qsizetype owing = 0;
} figures;

// The admin program is looked for in ../bin beside this bench's own folder, both for init and for
// the timed command.
QString programFolder()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin"));
}

QString dataFolder()
{
    return QDir(benchFolder()).filePath(QStringLiteral("arrears"));
}

// Only the database file's existence is checked, so a folder kept from an earlier run is reused
// whatever rows it holds. init is waited for without a time limit because the inserts below need
// the tables it makes.
void makeMarketOnce()
{
    const QString file = QDir(dataFolder()).filePath(ApplicationDatabaseFile);
    if (QFileInfo::exists(file))
        return;
    std::fprintf(stderr, "making %s ...\n", qPrintable(dataFolder()));
    QProcess init;
    init.start(QDir(programFolder()).filePath(QStringLiteral("dorvex-admin")),
               {QStringLiteral("init"), dataFolder()});
    init.waitForFinished(-1);
    Connection connection;
    connection.setConnectionString(ConnectionString::forJetFile(file, SystemDatabasePassword));
    connection.open();
    db::Transaction transaction(connection);
    // For stall i=7 the query writes district 区2, number A7, start 7 days after the base date and
    // price 107. For invoice i=5003 it writes F00005003 on stall A3 in district 区3, the same
    // district stall 3 got.
    for (const QString& sql : {
             QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                            "INSERT INTO NM_001 (SSGQ, TWBH, YZXM, KSRQ, ZYQX, YZJG) "
                            "SELECT '区' || (i % 5), 'A' || i, '业主' || i, date('2025-01-01', '+' || (i % 300) || ' days'), "
                            "24, 100 + i % 400 FROM n")
                 .arg(Stalls),
             QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                            "INSERT INTO NM_012 (PJBH, SSGQ, TWBH, KSRQ, KPRQ) "
                            "SELECT printf('F%08d', i), '区' || (i % %2 % 5), 'A' || (i % %2), "
                            "date('2025-01-01', '+' || (i % %2 % 300) || ' days'), date('2025-06-01', '+' || (i % 500) || ' days') FROM n")
                 .arg(Invoices)
                 .arg(Stalls),
             QStringLiteral("INSERT INTO NM_013 (PJBH, KPRQ, FWXM, JE) SELECT PJBH, KPRQ, '摊位租金', 300 FROM NM_012"),
         }) {
        connection.execute(sql);
    }
    // Four further fees at 20 each give every invoice five lines, one of them rent.
    for (const char* item : {"卫生费", "保安费", "水费", "电费"})
        connection.execute(QStringLiteral("INSERT INTO NM_013 (PJBH, KPRQ, FWXM, JE) SELECT PJBH, KPRQ, ?, 20 FROM NM_012"),
                           {QString::fromUtf8(item)});
    transaction.commit();
}

void BM_Arrears(benchmark::State& state)
{
    makeMarketOnce();
    Connection connection;
    connection.setConnectionString(
        ConnectionString::forJetFile(QDir(dataFolder()).filePath(ApplicationDatabaseFile), SystemDatabasePassword));
    connection.open();
    for (auto _ : state) {
        // owing is overwritten by each run, so the count reported is the last run's.
        figures.list = bestOf(3, [&] { figures.owing = market::findArrears(connection, On).size(); });
        // Each run starts a new process, so its time includes start-up and opening the database as
        // well as the list. Output goes to the null device, so nothing is written to a terminal
        // while timing.
        figures.command = bestOf(3, [&] {
            QProcess admin;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("DORVEX_HOME"), dataFolder());
            admin.setProcessEnvironment(environment);
            admin.setStandardOutputFile(QProcess::nullDevice());
            admin.start(QDir(programFolder()).filePath(QStringLiteral("dorvex-admin")),
                        {QStringLiteral("arrears"), QStringLiteral("--data"), dataFolder(), QStringLiteral("--date"),
                         On.toString(Qt::ISODate)});
            admin.waitForFinished(-1);
        });
    }
}

BENCHMARK(BM_Arrears)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

// Invoices * 5 is printed as the line count, 100,000.
int main(int argc, char** argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv, [] {
        std::printf("arrears of %d let stalls over %d invoice lines: %lld owing, list %.3f s (goal <= 0.3), "
                    "dorvex-admin arrears %.3f s\n",
                    Stalls, Invoices * 5, (long long)figures.owing, figures.list, figures.command);
    });
}
