// A script of 100,000 statements run by the script runner against the sqlcipher command line
// running the same text on the same kind of file.
//
// The script is BEGIN, 100,000 INSERTs of a number and a Chinese text, COMMIT: the runner splits
// it, expands macros in each statement, translates each from the Jet dialect and runs it; the
// command line engine reads and runs the statements as they come. Each run starts on a fresh
// SQLCipher file keyed alike (the command line with PRAGMA key, which the process start is part
// of). Three rounds of the two in turn; printed after them: the fastest runner run over the
// fastest command line run, by the clock (goal at most 2).
#include "BenchMain.h"
#include "StallFile.h"

#include "app/ScriptRunner.h"
#include "platform/db/QueryCursor.h"

#include <QCoreApplication>
#include <QProcess>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>

namespace {

using dorvex::db::Connection;
using namespace dorvex::bench;

constexpr int Statements = 100000;
constexpr int Runs = 3;

double runnerSeconds = 0;
double commandLineSeconds = 0;

QString script()
{
    QString text = QStringLiteral("BEGIN;\n");
    for (int i = 0; i < Statements; ++i)
        text += QStringLiteral("INSERT INTO Lines VALUES (%1, '摊位费 %1 号');\n").arg(i);
    return text + QStringLiteral("COMMIT;\n");
}

QString freshFile(const QString& name)
{
    QDir().mkpath(benchFolder());
    const QString file = QDir(benchFolder()).filePath(name);
    QFile::remove(file);
    dorvex::db::createDatabaseFile(file, QString::fromLatin1(Password));
    Connection connection;
    openOn(connection, file);
    connection.execute(QStringLiteral("CREATE TABLE Lines (N INTEGER, T VARCHAR(40))"));
    return file;
}

void timed(double& best, const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (best == 0 || wall < best)
        best = wall;
}

void runWithRunner(const QString& text)
{
    const QString file = freshFile(QStringLiteral("script-runner.mdb"));
    Connection connection;
    openOn(connection, file);
    dorvex::db::QueryCursor query;
    query.setConnection(&connection);
    dorvex::ScriptTarget = &query;
    timed(runnerSeconds, [&] { dorvex::RunScript(text); });
    dorvex::ScriptTarget = nullptr;
}

void runWithCommandLine(const QByteArray& input)
{
    const QString file = freshFile(QStringLiteral("script-cli.mdb"));
    timed(commandLineSeconds, [&] {
        QProcess process;
        process.start(QStringLiteral("sqlcipher"), {QStringLiteral("-bail"), file});
        process.write(input);
        process.closeWriteChannel();
        process.waitForFinished(-1);
        if (process.exitCode() != 0)
            std::fprintf(stderr, "sqlcipher: %s\n", process.readAllStandardError().constData());
    });
}

void BM_ScriptRunner(benchmark::State& state)
{
    const QString text = script();
    const QByteArray input = QStringLiteral("PRAGMA key='%1';\n").arg(QString::fromLatin1(Password)).toUtf8() +
                             text.toUtf8();
    for (auto _ : state) {
        for (int round = 0; round < Runs; ++round) {
            runWithRunner(text);
            runWithCommandLine(input);
        }
    }
    state.counters["runner_s"] = runnerSeconds;
    state.counters["command_line_s"] = commandLineSeconds;
}

BENCHMARK(BM_ScriptRunner)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return dorvex::bench::runBenchmarks<QCoreApplication>(argc, argv, [] {
        std::printf("script runner / command line (%d statements): wall %.2f\n", Statements,
                    runnerSeconds / commandLineSeconds);
    });
}
