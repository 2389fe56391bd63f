#pragma once

#include "platform/db/Field.h"
#include "platform/db/RowTable.h"

#include <memory>
#include <vector>

namespace dorvex::db {

class Statement;

struct ResultData
{
    std::vector<FieldInfo> fields;
    std::unique_ptr<RowTable> rows;
};

// Steps a prepared SELECT to its end and keeps every row in compact form. When
// firstColumnIsRowid, column 0 is the base table's rowid and not a field. fields describes
// the other columns (describeColumns); empty: their declared types alone. A field still of
// kind Unknown gets its kind from its values.
ResultData readResult(Statement& statement, bool firstColumnIsRowid, std::vector<FieldInfo> fields = {});

} // namespace dorvex::db
