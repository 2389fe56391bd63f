/*
 * Reads the industry table into number-and-name pairs and converts between them for callers that
 * show names but store numbers.
 */
#include "market/Industries.h"

#include "market/MarketNames.h"
#include "platform/db/QueryCursor.h"

namespace dorvex::market {

QList<Industry> readIndustries(db::Connection& connection)
{
    db::QueryCursor query;
    query.setConnection(&connection);
    // Column positions are looked up once, and rows are read by index, leaving the cursor where
    // open put it.
    query.setSql(QStringLiteral("SELECT * FROM ") + IndustryTable + QStringLiteral(" ORDER BY XH"));
    query.open();
    const int number = query.fieldByName(QStringLiteral("XH"))->index();
    const int name = query.fieldByName(QStringLiteral("MC"))->index();
    QList<Industry> industries;
    industries.reserve(query.recordCount());
    for (int row = 0; row < query.recordCount(); ++row)
        industries.append({query.valueAt(row, number).toInt(), query.valueAt(row, name).toString()});
    return industries;
}

QStringList industryNames(const QList<Industry>& industries)
{
    QStringList names;
    names.reserve(industries.size());
    for (const Industry& industry : industries)
        names.append(industry.name);
    return names;
}

std::optional<int> industryNumber(const QList<Industry>& industries, const QString& name)
{
    for (const Industry& industry : industries)
        if (industry.name == name)
            return industry.number;
    return std::nullopt;
}

} // namespace dorvex::market
