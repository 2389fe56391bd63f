/*
 * Runs a simulation of several clerk processes on a private copy of the demo data. It copies the
 * databases into a temporary folder, picks hot and receipt stalls from the stall table, records
 * the hot stalls' owner columns and the user names as they were at the start, and writes the plan
 * as JSON next to the logs. It then starts all the clerks at once, each told the plan file and its
 * number through the environment. It waits for each in turn, counts hangs and bad exits as faults,
 * and finally hands the plan, the start and the figures to checkClerkLogs.
 */
#include "support/ClerkSimulation.h"

#include "app/Database.h"
#include "app/DatabaseFiles.h"
#include "market/MarketNames.h"
#include "market/StallDraw.h"
#include "platform/db/Connection.h"
#include "support/ClerkLogCheck.h"
#include "support/ClerkPlan.h"
#include "support/TestDataFolders.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace dorvex::test {

namespace {

// The hot list holds at most two free stalls and one let stall, and the receipt list at most two
// let stalls; with fewer stalls in the table, mid just returns fewer.
constexpr int FreeHotStalls = 2;
constexpr int LetHotStalls = 1;
constexpr int ReceiptStalls = 2;
// Past its time a clerk ends its operation and its log; beyond this it hangs.
constexpr int GraceSeconds = 120;

// A few free and let stalls to collide on, and let stalls apart from them for receipts.
void chooseStalls(db::Connection& application, ClerkPlan& plan)
{
    QStringList free;
    QStringList let;
    const auto rows = application.prepare(QStringLiteral("SELECT SSGQ, TWBH, YZXM FROM ") +
                                          market::StallTable + QStringLiteral(" ORDER BY SSGQ, TWBH"));
    while (rows->step()) {
        // A blank or whitespace-only owner name counts as a free stall.
        const QString key = market::drawStallKey(rows->value(0).toString(), rows->value(1).toString());
        (rows->value(2).toString().trimmed().isEmpty() ? free : let).append(key);
    }
    // Example: free [A$1, A$2, A$5] and let [A$3, A$4, B$1, B$2] give hot A$1, A$2, A$3 and
    // receipts A$4, B$1. The receipt stalls start after the let stall taken as hot, so the two
    // lists never share a stall, and ORDER BY makes the choice the same on the same data.
    plan.hotStalls = free.mid(0, FreeHotStalls) + let.mid(0, LetHotStalls);
    plan.receiptStalls = let.mid(LetHotStalls, ReceiptStalls);
}

ClerkStart readStart(const ClerkPlan& plan)
{
    const QDir folder(plan.dataFolder);
    db::Connection application;
    db::Connection system;
    OpenJetDatabase(application, folder.filePath(ApplicationDatabaseFile), SystemDatabasePassword);
    OpenJetDatabase(system, folder.filePath(SystemDatabaseFile), SystemDatabasePassword);
    ClerkStart start;
    for (const QString& key : plan.hotStalls)
        start.hotStalls.insert(key, ownerColumnsOf(application, key));
    start.userNames = userNamesOf(system);
    return start;
}

// Keeps at most the last 2000 bytes of the clerk's error file, so a fault message stays short; a
// file that cannot be opened gives an empty string.
QString tail(const QString& file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(in.readAll().right(2000)) : QString();
}

} // namespace

QString ClerkSimulationFigures::summary() const
{
    return QStringLiteral("processes %1, operations %2, commits %3, conflicts reported %4, failures %5, "
                          "lost %6, doubled %7, orphans %8, bills over their limit %9")
        .arg(processes)
        .arg(operations)
        .arg(commits)
        .arg(conflicts)
        .arg(failures)
        .arg(lost)
        .arg(doubled)
        .arg(orphans)
        .arg(overLimit);
}

ClerkSimulationFigures runClerkSimulation(const QString& program, int processes, int seconds)
{
    // Both temporary folders are removed when this function returns, after the check has read
    // them.
    QTemporaryDir dataFolder;
    QTemporaryDir logFolder;
    copyDatabases(demoDataFolder(), dataFolder.path());
    ClerkPlan plan;
    plan.dataFolder = dataFolder.path();
    plan.logFolder = logFolder.path();
    plan.seconds = seconds;
    plan.workDate = DemoDay;
    plan.userNames = {QStringLiteral("职员甲"), QStringLiteral("职员乙"), QStringLiteral("职员丙")};
    {
        // This connection lives only in this block; readStart opens connections of its own.
        db::Connection application;
        OpenJetDatabase(application, QDir(plan.dataFolder).filePath(ApplicationDatabaseFile),
                        SystemDatabasePassword);
        chooseStalls(application, plan);
    }
    // The start is read before the plan is saved and before any clerk runs, so it is the folder
    // exactly as copied.
    const ClerkStart start = readStart(plan);
    const QString planFile = QDir(plan.logFolder).filePath(QStringLiteral("plan.json"));
    plan.save(planFile);

    ClerkSimulationFigures figures;
    figures.processes = processes;
    std::vector<std::unique_ptr<QProcess>> clerks;
    // Every clerk is started before any is waited on, so they run together. Standard output is
    // discarded, and standard error goes to clerkN.log.err.
    for (int clerk = 0; clerk < processes; ++clerk) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(ClerkPlanVariable), planFile);
        environment.insert(QString::fromLatin1(ClerkNumberVariable), QString::number(clerk));
        process->setProcessEnvironment(environment);
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(plan.logFile(clerk) + QStringLiteral(".err"));
        process->start(program, {});
        clerks.push_back(std::move(process));
    }
    for (int clerk = 0; clerk < processes; ++clerk) {
        QProcess& process = *clerks[clerk];
        // The wait for each clerk starts only when its turn comes, so later clerks get extra time.
        // With 30 seconds, each wait is up to 150000 ms. A clerk that failed to start also lands
        // here, and errorString tells why.
        if (!process.waitForFinished((seconds + GraceSeconds) * 1000)) {
            figures.faults.append(
                QStringLiteral("clerk %1 did not end: %2").arg(clerk).arg(process.errorString()));
            process.kill();
            // Without an argument, waitForFinished waits up to Qt's default of 30 seconds.
            process.waitForFinished();
        } else if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            figures.faults.append(QStringLiteral("clerk %1 ended with code %2: %3")
                                      .arg(clerk)
                                      .arg(process.exitCode())
                                      .arg(tail(plan.logFile(clerk) + QStringLiteral(".err"))));
        }
    }
    // The logs are checked even after faults, so the figures hold both.
    checkClerkLogs(plan, processes, start, figures);
    return figures;
}

} // namespace dorvex::test
