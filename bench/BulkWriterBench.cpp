// Posting a million rows through a BulkWriter against the engine copying the same rows itself.
//
// The source is the bench file of 1,000,000 stall rows (StallFile.h). Each run writes them into
// the Stall table of a fresh SQLCipher file with the source attached, in one transaction, commit
// included:
//   - engine:      INSERT INTO Stall (columns) SELECT columns FROM src.Stall, which reads and
//                  writes every value, as the writer must
//   - raw copy:    INSERT INTO Stall SELECT * FROM src.Stall, which the engine turns into a copy of
//                  the stored records between two tables of one layout (no value is decoded)
//   - postRow:     stepping SELECT * FROM src.Stall and posting each row with BulkWriter::postRow
//                  (values handed over as the engine holds them, as extraction and transfer do)
//   - post:        the same, each row first made into a QVariantList and posted with
//                  BulkWriter::post (as a caller holding values does)
// Printed after them: each writer run's time over the engine's (goal at most 2), and over the raw
// copy's, by the clock and by processor time.
#include "StallFile.h"

#include "platform/db/BulkWriter.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

using dorvex::db::BulkFailure;
using dorvex::db::BulkWriter;
using dorvex::db::Statement;
using namespace dorvex::bench;

const QStringList Columns = {"TWBH", "TWXH", "SSGQ", "YZXM", "HYBM", "TWLX", "MJ", "ZQ", "QSRQ", "BZ"};

// Wall-clock and processor seconds of each run.
struct Seconds
{
    double wall = 0;
    double cpu = 0;
};

Seconds engineSeconds;
Seconds rawCopySeconds;
Seconds postRowSeconds;
Seconds postSeconds;

// A fresh target file with an empty Stall table and the source attached as src.
class Target
{
public:
    explicit Target(const QString& name) : file_(QDir(benchFolder()).filePath(name))
    {
        QFile::remove(file_);
        dorvex::db::createDatabaseFile(file_, QString::fromLatin1(Password));
        openOn(connection, file_);
        connection.execute(QString::fromLatin1(StallTableSql));
        connection.execute(QStringLiteral("ATTACH DATABASE ? AS src KEY ?"),
                           {benchFile(), QString::fromLatin1(Password)});
    }
    ~Target()
    {
        connection.close();
        QFile::remove(file_);
    }

    qint64 rows()
    {
        auto count = connection.prepare(QStringLiteral("SELECT COUNT(*) FROM Stall"));
        return count->step() ? count->integer(0) : 0;
    }

    Connection connection;

private:
    QString file_;
};

Seconds timed(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    work();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            double(std::clock() - cpuStart) / CLOCKS_PER_SEC};
}

void report(benchmark::State& state, Target& target)
{
    state.counters["rows"] = double(target.rows());
}

void BM_EngineInsertSelect(benchmark::State& state)
{
    for (auto _ : state) {
        Target target(QStringLiteral("bulk-engine.mdb"));
        engineSeconds = timed([&] {
            dorvex::db::Transaction transaction(target.connection);
            const QString columns = Columns.join(QLatin1Char(','));
            target.connection.execute(
                QStringLiteral("INSERT INTO Stall (%1) SELECT %1 FROM src.Stall").arg(columns));
            transaction.commit();
        });
        report(state, target);
    }
}

void BM_EngineRawCopy(benchmark::State& state)
{
    for (auto _ : state) {
        Target target(QStringLiteral("bulk-raw.mdb"));
        rawCopySeconds = timed([&] {
            dorvex::db::Transaction transaction(target.connection);
            target.connection.execute(QStringLiteral("INSERT INTO Stall SELECT * FROM src.Stall"));
            transaction.commit();
        });
        report(state, target);
    }
}

void BM_BulkWriterPostRow(benchmark::State& state)
{
    for (auto _ : state) {
        Target target(QStringLiteral("bulk-rows.mdb"));
        postRowSeconds = timed([&] {
            BulkWriter writer(target.connection, QStringLiteral("Stall"), Columns, BulkFailure::RollBackAll);
            auto source = target.connection.prepare(QStringLiteral("SELECT * FROM src.Stall"));
            while (source->step())
                writer.postRow(*source);
            writer.finish();
        });
        report(state, target);
    }
}

void BM_BulkWriterPostValues(benchmark::State& state)
{
    for (auto _ : state) {
        Target target(QStringLiteral("bulk-values.mdb"));
        postSeconds = timed([&] {
            BulkWriter writer(target.connection, QStringLiteral("Stall"), Columns, BulkFailure::RollBackAll);
            auto source = target.connection.prepare(QStringLiteral("SELECT * FROM src.Stall"));
            QVariantList values;
            while (source->step()) {
                values.clear();
                for (int column = 0; column < Columns.size(); ++column)
                    values << source->value(column);
                writer.post(values);
            }
            writer.finish();
        });
        report(state, target);
    }
}

BENCHMARK(BM_EngineInsertSelect)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineRawCopy)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BulkWriterPostRow)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BulkWriterPostValues)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    makeFileOnce(benchFile());
    {
        // Read the source once so that every run finds it in the operating system's cache.
        Connection connection;
        openOn(connection, benchFile());
        auto statement = connection.prepare(QStringLiteral("SELECT * FROM Stall"));
        while (statement->step()) {
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The processor time is the steadier figure on a machine shared with other work; the wall
    // time includes the commit's waits for the disk.
    const auto ratio = [](const char* what, const Seconds& run, const char* base, const Seconds& baseRun) {
        if (run.wall > 0 && baseRun.wall > 0 && baseRun.cpu > 0)
            std::printf("%s / %s: wall %.2f, processor %.2f\n", what, base, run.wall / baseRun.wall,
                        run.cpu / baseRun.cpu);
    };
    ratio("BulkWriter::postRow", postRowSeconds, "INSERT ... SELECT (goal <= 2.00)", engineSeconds);
    ratio("BulkWriter::post", postSeconds, "INSERT ... SELECT (goal <= 2.00)", engineSeconds);
    ratio("BulkWriter::postRow", postRowSeconds, "raw copy INSERT ... SELECT *", rawCopySeconds);
    ratio("BulkWriter::post", postSeconds, "raw copy INSERT ... SELECT *", rawCopySeconds);
    return 0;
}
