// Data extraction of a market with 1,000,000 receipts and 2,000,000 receipt lines (made once in the
// temp folder and kept), against the plain way with the sqlcipher command line: the template copied,
// then ATTACH and INSERT INTO ... SELECT of the twelve tables in one transaction. Goals: at most
// 1.2x its time and 1.1x its file size. Each is timed as the best of three runs, the two taking
// turns.
#include "BenchMain.h"
#include "StallFile.h"

#include "app/DatabaseFiles.h"
#include "market/DataExtraction.h"

#include <QCoreApplication>
#include <QProcess>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>

namespace {

using namespace dorvex;
using namespace dorvex::bench;

// Number of rounds; each round runs both ways once, and fastest() keeps only the best time of each
// across rounds.
constexpr int Runs = 3;
// Receipts in NM_009. makeMarketOnce writes two NM_010 lines per receipt, so a finished file is
// recognised by NM_010 holding 2 * Receipts = 2,000,000 rows.
constexpr int Receipts = 1'000'000;
// The period is inclusive at both ends. Generated dates are 2004-01-01 plus i % 1826 days, so
// offsets 0 to 1825 run from 2004-01-01 to 2008-12-30. Every generated receipt therefore falls
// inside From..To.
const QDate From(2004, 1, 1);
const QDate To(2008, 12, 31);

QString inBench(const QString& name)
{
    return QDir(benchFolder()).filePath(name);
}

// The market: a few hundred stalls and code rows, the receipts and two lines each over five years,
// a few invoices; the schema is the template's.
void makeMarketOnce(const QString& file, const QString& templateFile)
{
    // An existing file is kept only if its NM_010 count equals 2 * Receipts. Any other count, such
    // as a half-built file or a changed Receipts, makes it be closed, deleted and rebuilt.
    if (QFileInfo::exists(file)) {
        Connection connection;
        openOn(connection, file);
        auto count = connection.prepare(QStringLiteral("SELECT COUNT(*) FROM NM_010"));
        if (count->step() && count->integer(0) == 2 * Receipts)
            return;
        connection.close();
        QFile::remove(file);
    }
    std::fprintf(stderr, "making %s ...\n", qPrintable(file));
    // Starting from a copy of the template gives the market the template's schema. QFile::copy
    // does not overwrite, which is why a stale file is removed first.
    QFile::copy(templateFile, file);
    Connection connection;
    openOn(connection, file);
    // The whole script runs as one transaction, committed only after every statement has run.
    db::Transaction transaction(connection);
    // 500 stalls come from a recursive counter 1..500. NM_009 gets receipts R00000001 onward, each
    // tied to stall i % 500. NM_010 gets a 30 and a 20 line per receipt. NM_012 gets 5,000
    // invoices, each with one NM_013 line.
    const QStringList script{
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
        "INSERT INTO NM_001 (SSGQ, TWBH, TWXH, TWLX, TWMJ, YZJG, YZXM, KSRQ, ZYQX, JSRQ, YHLX, ZZJ) "
        "SELECT '区' || (i % 5), 'A' || i, printf('%06d', i), '单摊', 9.5, 1800, '业主' || i, '2005-01-01', "
        "12, "
        "'2006-01-01', '长期', 21600 FROM n",
        "INSERT INTO NM_007 (XH, GQMC) VALUES (1, '区0'), (2, '区1'), (3, '区2'), (4, '区3'), (5, '区4')",
        "INSERT INTO NM_008 (FYMC, JLDW, DJ) VALUES ('卫生费', '月', 30), ('保安费', '月', 20)",
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO NM_009 (PJBH, SSGQ, TWBH, TWXH, KPRQ, JKDW, ZG, KJ, SKR) "
            "SELECT printf('R%08d', i), '区' || (i % 5), 'A' || (i % 500), printf('%06d', i % 500), "
            "date('2004-01-01', '+' || (i % 1826) || ' days'), '业主' || (i % 500), '张主管', '李会计', "
            "'王出纳' "
            "FROM n")
            .arg(Receipts),
        "INSERT INTO NM_010 (PJBH, KPRQ, FYMC, QX, JLDW, SL, DJ, JE, BZ) "
        "SELECT PJBH, KPRQ, '卫生费', 1, '月', 1, 30, 30, '' FROM NM_009",
        "INSERT INTO NM_010 (PJBH, KPRQ, FYMC, QX, JLDW, SL, DJ, JE, BZ) "
        "SELECT PJBH, KPRQ, '保安费', 1, '月', 1, 20, 20, '按时缴费' FROM NM_009",
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
        "INSERT INTO NM_012 (PJBH, SSGQ, TWBH, KPRQ, FKF, SKF) "
        "SELECT printf('F%08d', i), '区0', 'A' || (i % 500), date('2004-01-01', '+' || (i % 1826) || ' "
        "days'), "
        "'业主', '市场' FROM n",
        "INSERT INTO NM_013 (PJBH, KPRQ, FWXM, JLDW, SL, DJ, JE) SELECT PJBH, KPRQ, '摊位租金', '月', 1, "
        "1800, 1800 "
        "FROM NM_012",
    };
    // Order matters: NM_010 and NM_013 rows are selected from NM_009 and NM_012, so those tables
    // must be filled first.
    for (const QString& statement : script)
        connection.execute(statement);
    transaction.commit();
}

// Deletes the extracted file, so each timed run writes a new one and the template copy into
// scriptTarget is not refused by an existing file.
void removeTarget(const QString& folder)
{
    QFile::remove(QDir(folder).filePath(ApplicationDatabaseFile));
}

// Keys the source as main and attaches the target with the same key as t. It then adds one INSERT
// ... SELECT per extracted table inside BEGIN..COMMIT. A dated table becomes, e.g., "INSERT INTO
// t.X SELECT * FROM main.X WHERE KPRQ >= '2004-01-01' AND KPRQ <= '2008-12-31';".
QString plainScript(const QString& target)
{
    QString script = QStringLiteral("PRAGMA key='%1';\nATTACH DATABASE '%2' AS t KEY '%1';\nBEGIN;\n")
                         .arg(QString::fromLatin1(Password), target);
    for (const market::ExtractedTable& table : market::extractedTables()) {
        script += QStringLiteral("INSERT INTO t.%1 SELECT * FROM main.%1").arg(table.name);
        if (table.dated)
            script += QStringLiteral(" WHERE KPRQ >= '%1' AND KPRQ <= '%2'")
                          .arg(From.toString(Qt::ISODate), To.toString(Qt::ISODate));
        script += QStringLiteral(";\n");
    }
    return script + QStringLiteral("COMMIT;\n");
}

// Best seconds and resulting file sizes of both ways, read by the summary printed from main.
struct Figures
{
    double ours = 0, script = 0;
    qint64 oursSize = 0, scriptSize = 0;
} figures;

void BM_Extraction(benchmark::State& state)
{
    QDir().mkpath(benchFolder());
    const QString templateFile = inBench(QStringLiteral("base.mdb"));
    // The template is rebuilt on every start, so both ways copy the same current schema.
    QFile::remove(templateFile);
    market::createTemplateDatabase(templateFile);
    const QString source = inBench(QStringLiteral("market-%1.mdb").arg(Receipts));
    makeMarketOnce(source, templateFile);
    const QString oursFolder = inBench(QStringLiteral("extract-ours"));
    const QString scriptFolder = inBench(QStringLiteral("extract-script"));
    QDir().mkpath(oursFolder);
    QDir().mkpath(scriptFolder);
    const QString scriptTarget = QDir(scriptFolder).filePath(ApplicationDatabaseFile);

    // The source connection is opened once, outside the timing. The command line, by contrast,
    // opens the source inside its timed process.
    Connection connection;
    openOn(connection, source);
    for (auto _ : state) {
        // Turn about, so that both meet the same load of the computer and state of its disk.
        for (int run = 0; run < Runs; ++run) {
            removeTarget(oursFolder);
            // The extracted file is expected as ApplicationDatabaseFile in oursFolder;
            // removeTarget and the size read at the end use that path.
            figures.ours = fastest(figures.ours, timed([&] {
                                       market::extractPeriod(connection, templateFile, oursFolder, From, To);
                                   }));
            removeTarget(scriptFolder);
            figures.script = fastest(figures.script, timed([&] {
                                         // The template copy sits inside the timed work, so the
                                         // command line's time includes it.
                                         QFile::copy(templateFile, scriptTarget);
                                         QProcess process;
                                         // The source is sqlcipher's main database and the script
                                         // goes to its standard input. Closing the write channel
                                         // ends the input so the process exits, and
                                         // waitForFinished(-1) waits with no timeout.
                                         process.start(QStringLiteral("sqlcipher"), {source});
                                         process.write(plainScript(scriptTarget).toUtf8());
                                         process.closeWriteChannel();
                                         process.waitForFinished(-1);
                                     }));
        }
    }
    // Sizes come from the last run of each way.
    figures.oursSize = QFileInfo(QDir(oursFolder).filePath(ApplicationDatabaseFile)).size();
    figures.scriptSize = QFileInfo(scriptTarget).size();
}

// One iteration only; the rounds are repeated by the Runs loop inside.
BENCHMARK(BM_Extraction)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Ratios above 1 mean the extraction is slower or larger; e.g. 6.0 s against 5.0 s prints
    // 1.20, exactly the goal.
    return dorvex::bench::runBenchmarks<QCoreApplication>(argc, argv, [] {
        const Figures& f = figures;
        std::printf("extraction %.3f s / command line ATTACH + INSERT ... SELECT %.3f s: %.2f (goal <= 1.2)\n",
                    f.ours, f.script, f.ours / f.script);
        std::printf("file %lld bytes / command line's %lld bytes: %.3f (goal <= 1.1)\n", (long long)f.oursSize,
                    (long long)f.scriptSize, double(f.oursSize) / double(f.scriptSize));
    });
}
