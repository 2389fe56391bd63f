#pragma once

#include "platform/error/EngineFailure.h"

#include <QString>

struct sqlite3;

namespace dorvex::db {

// The engine's own text for the last failure on the handle.
QString engineMessage(sqlite3* handle);

// The facts in one of the engine's sentences ("UNIQUE constraint failed: T.A, T.B", "near "X":
// syntax error", ...); a sentence it does not know is Other, its text kept.
EngineFailure engineFailure(const QString& engineText);

// How long an open or a statement waits for another program's lock before giving up.
inline constexpr int BusyWaitMilliseconds = 10000;

// The facts of the handle's last failure: its code decides the kind where the file itself failed
// (damaged, full, locked, read-only), and the handle names its file.
EngineFailure engineFailure(sqlite3* handle);

// Throws EngineError from the handle's last failure.
[[noreturn]] void throwEngineError(sqlite3* handle);

// Runs statements that return nothing the caller needs; throws EngineError from the handle.
void executeOnHandle(sqlite3* handle, const char* sql);

} // namespace dorvex::db
