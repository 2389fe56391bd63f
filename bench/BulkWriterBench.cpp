// Posting a million rows through a BulkWriter against the engine copying the same rows itself.
//
// The source is the bench file of 1,000,000 stall rows (StallFile.h). Each run writes them into
// the Stall table of a fresh SQLCipher file with the source attached, in one transaction, commit
// included, in four ways:
//   - engine:      INSERT INTO Stall (columns) SELECT columns FROM src.Stall, which reads and
//                  writes every value, as the writer must
//   - raw copy:    INSERT INTO Stall SELECT * FROM src.Stall, which the engine turns into a copy of
//                  the stored records between two tables of one layout (no value is decoded)
//   - postRow:     stepping SELECT * FROM src.Stall and posting each row with BulkWriter::postRow
//                  (values handed over as the engine holds them, as extraction and transfer do)
//   - post:        the same, each row first made into a QVariantList and posted with
//                  BulkWriter::post (as a caller holding values does)
// Three rounds of the four in turn. Printed after them: the fastest writer run's time over the
// fastest engine run's (goal at most 2), and over the raw copy's, by the clock and by processor
// time.
#include "StallFile.h"

#include "platform/db/BulkWriter.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>

namespace {

using dorvex::db::BulkFailure;
using dorvex::db::BulkWriter;
using dorvex::db::Statement;
using namespace dorvex::bench;

constexpr int Runs = 3;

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

// Runs work and keeps in best the fastest of the runs so far: on a machine shared with other work
// the fastest run is the one least disturbed.
void timed(Seconds& best, const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    work();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    if (best.wall == 0 || wall < best.wall)
        best.wall = wall;
    if (best.cpu == 0 || cpu < best.cpu)
        best.cpu = cpu;
}

// One way of writing the rows, run on a fresh target.
struct Way
{
    const char* name;
    Seconds* best;
    std::function<void(Connection&)> write;
};

void engineInsertSelect(Connection& connection)
{
    dorvex::db::Transaction transaction(connection);
    const QString columns = Columns.join(QLatin1Char(','));
    connection.execute(QStringLiteral("INSERT INTO Stall (%1) SELECT %1 FROM src.Stall").arg(columns));
    transaction.commit();
}

void engineRawCopy(Connection& connection)
{
    dorvex::db::Transaction transaction(connection);
    connection.execute(QStringLiteral("INSERT INTO Stall SELECT * FROM src.Stall"));
    transaction.commit();
}

void writerPostRow(Connection& connection)
{
    BulkWriter writer(connection, QStringLiteral("Stall"), Columns, BulkFailure::RollBackAll);
    auto source = connection.prepare(QStringLiteral("SELECT * FROM src.Stall"));
    while (source->step())
        writer.postRow(*source);
    writer.finish();
}

void writerPost(Connection& connection)
{
    BulkWriter writer(connection, QStringLiteral("Stall"), Columns, BulkFailure::RollBackAll);
    auto source = connection.prepare(QStringLiteral("SELECT * FROM src.Stall"));
    QVariantList values;
    while (source->step()) {
        values.clear();
        for (int column = 0; column < Columns.size(); ++column)
            values << source->value(column);
        writer.post(values);
    }
    writer.finish();
}

// The ways take turns, round after round, so that other work on the machine falls on all of them
// alike; each keeps its fastest run.
void BM_BulkWrites(benchmark::State& state)
{
    const Way ways[] = {
        {"engine", &engineSeconds, engineInsertSelect},
        {"raw_copy", &rawCopySeconds, engineRawCopy},
        {"post_row", &postRowSeconds, writerPostRow},
        {"post", &postSeconds, writerPost},
    };
    for (auto _ : state) {
        for (int round = 0; round < Runs; ++round) {
            for (const Way& way : ways) {
                Target target(QStringLiteral("bulk-%1.mdb").arg(QLatin1String(way.name)));
                timed(*way.best, [&] { way.write(target.connection); });
                if (target.rows() != RowCount)
                    state.SkipWithError(way.name);
            }
        }
    }
    for (const Way& way : ways)
        state.counters[std::string(way.name) + "_s"] = way.best->wall;
}

BENCHMARK(BM_BulkWrites)->Iterations(1)->Unit(benchmark::kMillisecond);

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
