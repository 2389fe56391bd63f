#pragma once

#include <QString>

struct sqlite3;

namespace dorvex::db {

// The engine's own text for the last failure on the handle.
QString engineMessage(sqlite3* handle);

// Throws AppError carrying the engine's own text.
[[noreturn]] void throwEngineError(sqlite3* handle);

// Runs statements that return nothing the caller needs; throws with the engine's text.
void executeOnHandle(sqlite3* handle, const char* sql);

} // namespace dorvex::db
