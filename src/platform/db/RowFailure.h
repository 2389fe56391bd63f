#pragma once

#include "platform/db/BaseTableWriter.h"
#include "platform/error/EngineFailure.h"

namespace dorvex::db {

class Connection;

// Adds to an engine failure on writing one row of `table` what the engine leaves out: the table,
// the row's values and, for a broken CHECK rule, the columns the rule reads. `row` is the whole
// row as it was to be stored. Failures that concern no row come back as they are.
EngineFailure withRowFacts(EngineFailure failure, Connection& connection, const QString& table,
                           const QList<ColumnValue>& row);

} // namespace dorvex::db
