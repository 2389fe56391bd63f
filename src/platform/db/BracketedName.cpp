/*
 * Checks a name before bracketing it: a whitespace-only name counts as blank, and a ']' would end
 * the bracketed name early, so both throw.
 */
#include "platform/db/BracketedName.h"

#include "platform/error/AppError.h"

namespace dorvex::db {

QString bracketedName(const QString& name)
{
    if (name.trimmed().isEmpty())
        throw AppError(QStringLiteral("表名或字段名为空"));
    if (name.contains(QLatin1Char(']')))
        throw AppError(QStringLiteral("名称“%1”中不能有“]”").arg(name));
    return QLatin1Char('[') + name + QLatin1Char(']');
}

} // namespace dorvex::db
