// Several programs on one data folder, each a clerk doing the owner, draw, receipt and user saves
// the windows do, on a few stalls, bills and names at once: every collision must reach its clerk
// as a refusal, and nothing committed may be lost, doubled or left without its bill.
#include "support/ClerkSimulation.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <iostream>

using namespace dorvex::test;

TEST(ClerkSimulation, ClerksSavingAtOnceLoseNothingAndAreToldOfEveryCollision)
{
    const ClerkSimulationFigures figures = runClerkSimulation(QCoreApplication::applicationFilePath(), 4, 3);
    std::cout << figures.summary().toStdString() << '\n';
    EXPECT_TRUE(figures.faults.isEmpty()) << figures.faults.join(QLatin1Char('\n')).toStdString();
    // Without collisions and commits the run would prove nothing.
    EXPECT_GT(figures.commits, 0);
    EXPECT_GT(figures.conflicts, 0);
}
