#pragma once

#include <QString>

namespace dorvex {

namespace db {
class DataSet;
}

// The captions the catalogue gives tables and their columns, read from the system database without
// moving the catalogue's cursors. Empty when the catalogue lists no such table or column, or while
// the system database is not open.
QString CatalogueTableCaption(const QString& table);
QString CatalogueColumnCaption(const QString& table, const QString& column);

// Captions every field of an open data set that comes from a catalogued column (a pick list's
// query, say) with that column's caption; fields without one keep theirs.
void ApplyOriginCaptions(db::DataSet& dataSet);

// From now on, engine errors name tables and columns by their catalogue captions.
void RegisterCatalogueNamingOfEngineErrors();

} // namespace dorvex
