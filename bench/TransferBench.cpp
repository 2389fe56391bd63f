// The transfer tool copying 1,000,000 stall rows through a mapping of their ten fields into a table
// of another database file, against the engine's own bulk copy on the same files with the sqlcipher
// command line: ATTACH and INSERT INTO ... SELECT of the same columns in one transaction. Goal: at
// most 2x its time. Ours is the run from an open source (as the window has it); opening the source
// and the target grid reading the new rows back are reported beside it. Best of three, taking turns.
#include "BenchMain.h"
#include "StallFile.h"

#include "platform/db/QueryCursor.h"
#include "platform/db/TableCursor.h"
#include "tools/RecordTransfer.h"

#include <QCoreApplication>
#include <QProcess>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>

namespace {

using namespace dorvex;
using namespace dorvex::bench;

constexpr int Runs = 3;
const QStringList Columns{"TWBH", "TWXH", "SSGQ", "YZXM", "HYBM", "TWLX", "MJ", "ZQ", "QSRQ", "BZ"};

// An empty copy of the stall table in a new file.
void makeEmptyTarget(const QString& file)
{
    QFile::remove(file);
    db::createDatabaseFile(file, QString::fromLatin1(Password));
    Connection connection;
    openOn(connection, file);
    connection.execute(QString::fromLatin1(StallTableSql));
}

QString plainScript(const QString& target)
{
    const QString columns = Columns.join(QLatin1Char(','));
    return QStringLiteral("PRAGMA key='%1';\nATTACH DATABASE '%2' AS t KEY '%1';\nBEGIN;\n"
                          "INSERT INTO t.Stall (%3) SELECT %3 FROM main.Stall;\nCOMMIT;\n")
        .arg(QString::fromLatin1(Password), target, columns);
}

struct Figures
{
    double ours = 0, script = 0, sourceOpen = 0, readBack = 0;
    int rows = 0;
} figures;

void BM_Transfer(benchmark::State& state)
{
    const QString source = benchFile();
    makeFileOnce(source);
    const QString oursTarget = QDir(benchFolder()).filePath(QStringLiteral("transfer-ours.mdb"));
    const QString scriptTarget = QDir(benchFolder()).filePath(QStringLiteral("transfer-script.mdb"));
    QString mapping;
    for (const QString& column : Columns)
        mapping += column + QLatin1Char('=') + column + QLatin1Char('\n');

    Connection sourceConnection;
    openOn(sourceConnection, source);
    db::QueryCursor sourceRows;
    sourceRows.setConnection(&sourceConnection);
    sourceRows.setSql(QStringLiteral("SELECT * FROM STALL"));
    figures.sourceOpen = timed([&] { sourceRows.open(); });

    for (auto _ : state) {
        for (int run = 0; run < Runs; ++run) {
            makeEmptyTarget(oursTarget);
            Connection targetConnection;
            openOn(targetConnection, oursTarget);
            db::TableCursor target;
            target.setConnection(&targetConnection);
            target.setTableName(QStringLiteral("Stall"));
            target.open();
            sourceRows.first();
            tools::TransferErrorLog log;
            figures.ours = fastest(figures.ours, timed([&] {
                                       figures.rows = tools::runTransfer(sourceRows, QStringLiteral("Stall"), target,
                                                                         mapping, tools::TransferMode::Write, log);
                                   }));
            figures.readBack = fastest(figures.readBack, timed([&] { target.refresh(); }));
            target.close();

            makeEmptyTarget(scriptTarget);
            figures.script = fastest(figures.script, timed([&] {
                                         QProcess process;
                                         process.start(QStringLiteral("sqlcipher"), {source});
                                         process.write(plainScript(scriptTarget).toUtf8());
                                         process.closeWriteChannel();
                                         process.waitForFinished(-1);
                                     }));
        }
    }
}

BENCHMARK(BM_Transfer)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv, [] {
        const Figures& f = figures;
        std::printf("transfer of %d rows %.3f s / command line ATTACH + INSERT ... SELECT %.3f s: %.2f (goal <= 2)\n",
                    f.rows, f.ours, f.script, f.ours / f.script);
        std::printf("opening the source rows beforehand: %.3f s; the target grid reading the rows back: %.3f s\n",
                    f.sourceOpen, f.readBack);
    });
}
