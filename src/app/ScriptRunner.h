#pragma once

#include <QString>

namespace dorvex {

namespace db {
class QueryCursor;
}

// The query RunScript works on. Each caller sets it right before RunScript; afterwards it
// holds the rows of the script's last statement when that was a SELECT.
extern db::QueryCursor* ScriptTarget;

// Runs a script statement by statement on ScriptTarget, expanding macros in each one.
// Statements end at a ";" outside quoted strings, quoted names and comments; comments after
// the last ";" are no statement. A block marked "/*$PL/SQL*/" ends with its first "END;".
// Stops at the first statement the engine refuses and throws AppError with the engine's
// text; the statements before it stay done.
void RunScript(const QString& script);

} // namespace dorvex
