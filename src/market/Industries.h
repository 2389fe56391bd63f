#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace dorvex::db {
class Connection;
}

namespace dorvex::market {

// One row of the industry table.
struct Industry
{
    int number = 0; // XH: the colour index of the map
    QString name;   // MC: what stalls store in CSHY
};

// The industries in their order (XH), read on a query of the caller's own.
QList<Industry> readIndustries(db::Connection& connection);
QStringList industryNames(const QList<Industry>& industries);
// The number of the industry with exactly this name; the first one when names repeat.
std::optional<int> industryNumber(const QList<Industry>& industries, const QString& name);

} // namespace dorvex::market
