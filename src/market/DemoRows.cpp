/*
 * Small helpers that turn demo rows into parameterised INSERT statements and convert money and
 * optional numbers to bound values.
 */
#include "market/DemoRows.h"

#include "platform/db/Connection.h"

namespace dorvex::market {

// Table and column names are spliced into the text, and only the values are bound; the size check
// runs in debug builds only.
void insertRow(db::Connection& connection, const QString& table, const QStringList& columns,
               const QVariantList& values)
{
    Q_ASSERT(columns.size() == values.size());
    QStringList placeholders;
    placeholders.fill(QStringLiteral("?"), columns.size());
    connection.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(table, columns.join(QLatin1Char(',')), placeholders.join(QLatin1Char(','))),
                       values);
}

QVariant moneyValue(Currency amount)
{
    return amount.toDouble();
}

// An empty optional becomes a default QVariant rather than 0.
QVariant optionalValue(const std::optional<double>& value)
{
    return value ? QVariant(*value) : QVariant();
}

} // namespace dorvex::market
