#pragma once

#include <QString>
#include <functional>

namespace dorvex {

namespace db {
class DataSet;
}

// A rule that a folder built on the catalogue registers for one of its tables: it runs on the
// row being saved just before the generic table editor posts it (the market keeps a stall's sort
// key in step with its number this way), so the editor itself knows no table's columns.
using BeforeSaveRule = std::function<void(db::DataSet& row)>;

// Registers the rule for the table (its name without regard to case); a second rule for the
// same table replaces the first, so that registering at each start-up is harmless.
void RegisterBeforeSaveRule(const QString& tableName, BeforeSaveRule rule);

// Runs the rule registered for the table on the row; nothing when none is registered.
void ApplyBeforeSaveRule(const QString& tableName, db::DataSet& row);

} // namespace dorvex
