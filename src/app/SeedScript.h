#pragma once

#include <QStringList>

namespace dorvex::db {
class Connection;
}

namespace dorvex {

// The statements of a seed script, without the comments around them: a ";" outside quoted text and
// comments ends one; empty statements are dropped.
QStringList splitSeedScript(const QString& script);

// Runs a seed script stored among the program's resources (":/seed/market.sql") on the connection,
// all statements in one transaction. A failing statement is reported with its script and number.
void runSeedScript(db::Connection& connection, const QString& resourcePath);

} // namespace dorvex
