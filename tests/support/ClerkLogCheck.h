#pragma once

#include "support/ClerkPlan.h"
#include "support/ClerkSimulation.h"

#include <QHash>
#include <QVariantMap>

namespace dorvex::db {
class Connection;
}

namespace dorvex::test {

// What the folder held before the clerks started.
struct ClerkStart
{
    // The owner columns of each hot stall, by its key.
    QHash<QString, QVariantMap> hotStalls;
    QStringList userNames;
};

// The owner columns the check compares.
const QStringList& checkedOwnerColumns();
QVariantMap ownerColumnsOf(db::Connection& application, const QString& stallKey);
QStringList userNamesOf(db::Connection& system);

// Reads the clerks' logs and the folder as they left it into the figures: every owner write of a
// stall is one chain from its first holder to its row, bills and lines are there as committed,
// user names are unique and as added and deleted, and both files pass the engine's integrity check.
void checkClerkLogs(const ClerkPlan& plan, int processes, const ClerkStart& start,
                    ClerkSimulationFigures& figures);

} // namespace dorvex::test
