#pragma once

#include <QString>

namespace dorvex::db {

// A table or column name for SQL text: "[name]". Throws AppError for a name that
// cannot be written so (empty, or holding "]").
QString bracketedName(const QString& name);

} // namespace dorvex::db
