#pragma once

#include <QDate>
#include <QString>

namespace dorvex {

// Makes the three databases of a data folder, all keyed with the system's password:
// Sysinfo.mdb (users, catalogue, papers, reports, bills), Varnolt.MDB (the market tables, with
// demo data counted from today when demo is set) and base.mdb (the same tables, empty).
// The folder is created when missing. When any of the three files exists, it refuses unless force
// is set, and then replaces all three. The new files are made beside the old ones first, so a
// failure leaves the folder as it was.
void createDataFolder(const QString& folder, bool demo, bool force, const QDate& today);

} // namespace dorvex
