// Ten clerks on one data folder for a minute (DORVEX_BENCH_CLERKS and DORVEX_BENCH_SECONDS change
// it): the figures of what they committed, the collisions they were told of, and what was lost.
#include "support/ClerkSimulation.h"
#include "support/ClerkWorker.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (dorvex::test::isClerkWorker())
        return dorvex::test::runClerkWorker();
    const int clerks = qEnvironmentVariableIsSet("DORVEX_BENCH_CLERKS")
                           ? qEnvironmentVariableIntValue("DORVEX_BENCH_CLERKS")
                           : 10;
    const int seconds = qEnvironmentVariableIsSet("DORVEX_BENCH_SECONDS")
                            ? qEnvironmentVariableIntValue("DORVEX_BENCH_SECONDS")
                            : 60;
    const dorvex::test::ClerkSimulationFigures figures =
        dorvex::test::runClerkSimulation(QCoreApplication::applicationFilePath(), clerks, seconds);
    std::printf("%d clerks for %d s: %s\n", clerks, seconds, qPrintable(figures.summary()));
    for (const QString& fault : figures.faults)
        std::printf("fault: %s\n", qPrintable(fault));
    return figures.faults.isEmpty() ? 0 : 1;
}
