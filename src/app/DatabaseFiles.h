#pragma once

#include <QString>

namespace dorvex {

// Every database of the system is keyed with the same password, a constant of the program.
inline const QString SystemDatabasePassword = QStringLiteral("pelorintavk");

inline const QString SystemDatabaseFile = QStringLiteral("Sysinfo.mdb");
inline const QString ApplicationDatabaseFile = QStringLiteral("Varnolt.MDB");
inline const QString TemplateDatabaseFile = QStringLiteral("base.mdb");

} // namespace dorvex
