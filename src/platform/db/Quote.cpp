/*
 * Builds literals for SQL text: a value in single quotes with each quote inside doubled, and a
 * date as a hash-delimited Jet literal.
 */
#include "platform/db/Quote.h"

namespace dorvex::db {

QString quoted(const QString& value)
{
    QString doubled = value;
    doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

QString jetDateLiteral(const QDate& date)
{
    return QLatin1Char('#') + date.toString(QStringLiteral("yyyy/MM/dd")) + QLatin1Char('#');
}

} // namespace dorvex::db
