#pragma once

#include <QString>

namespace dorvex::db {

// Turns Jet SQL into the engine's dialect; quoted strings, quoted and bracketed names and comments
// pass unchanged:
// - date literals #2005/03/08#, #2005-3-1#, #3/8/2005# become '2005-03-08' (with a time part
//   'YYYY-MM-DD HH:MM:SS'); a literal that is no valid date throws AppError;
// - True/False become 1/0; DISTINCTROW is dropped; SELECT TOP n becomes a LIMIT n at the end of
//   its SELECT (TOP n PERCENT throws);
// - a & b concatenates as Jet does, a Null operand counting as empty text;
// - Left(, Right( and IsNull( are quoted, since the engine reads those words as keywords.
// The Jet functions themselves are registered on each session (JetFunctions.h).
QString toEngineSql(const QString& jetSql);

} // namespace dorvex::db
