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

// Throws EngineError from the handle's last failure.
[[noreturn]] void throwEngineError(sqlite3* handle);

// Runs statements that return nothing the caller needs; throws with the engine's text.
void executeOnHandle(sqlite3* handle, const char* sql);

} // namespace dorvex::db
