#pragma once

#include <QString>

namespace dorvex {

namespace db {
class QueryCursor;
}

// The query RunScript works on. Each caller sets it right before RunScript; afterwards it
// holds the rows of the script's last statement when that was a SELECT.
extern db::QueryCursor* ScriptTarget;

enum class ScriptTransaction {
    // Each statement commits on its own; those before a failure stay done.
    PerStatement,
    // The whole script in one transaction: all of it or nothing. The script may not control
    // transactions itself.
    Atomic
};

// Runs a script statement by statement on ScriptTarget, expanding macros in each one.
// Statements end at a ";" outside quoted strings, quoted names and comments; comments after
// the last ";" are no statement. A block marked "/*$PL/SQL*/" ends with its first "END;".
// Stops at the first statement the engine refuses and throws AppError with the engine's
// text. A script holding a NUL character is refused before anything runs. A transaction the
// script opened itself (BEGIN) is rolled back when a statement fails or when the script ends
// without closing it, and the error says so.
void RunScript(const QString& script, ScriptTransaction transaction = ScriptTransaction::PerStatement);

} // namespace dorvex
