#pragma once

#include "platform/text/Currency.h"

#include <QStringList>
#include <QVariant>
#include <optional>

namespace dorvex::db {
class Connection;
}

namespace dorvex::market {

// INSERT INTO table (columns) VALUES (?, ...) with the values bound in column order.
void insertRow(db::Connection& connection, const QString& table, const QStringList& columns,
               const QVariantList& values);

QVariant moneyValue(Currency amount);
QVariant optionalValue(const std::optional<double>& value);

} // namespace dorvex::market
