#pragma once

#include <QStringList>

namespace dorvex::db {
class Connection;
}

namespace dorvex {

// The statements of a seed script. A statement ends with ";" at the end of a line (so a ";" inside a
// line, as in a quoted SQL text, does not split it); blank lines and "--" comment lines are dropped.
QStringList splitSeedScript(const QString& script);

// Runs a seed script stored among the program's resources (":/seed/market.sql") on the connection,
// all statements in one transaction. A failing statement is reported with its script and number.
void runSeedScript(db::Connection& connection, const QString& resourcePath);

} // namespace dorvex
