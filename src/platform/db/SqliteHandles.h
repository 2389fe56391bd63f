#pragma once

#include <sqlite3.h>

#include <memory>

namespace dorvex::db {

// Owners of the engine's C handles. close_v2 defers the close until every
// statement of the handle is finalized, so their order of release never matters.
struct SqliteCloser
{
    void operator()(sqlite3* handle) const { sqlite3_close_v2(handle); }
};
struct SqliteFinalizer
{
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

using SqliteHandle = std::unique_ptr<sqlite3, SqliteCloser>;
using SqliteStatementHandle = std::unique_ptr<sqlite3_stmt, SqliteFinalizer>;

} // namespace dorvex::db
