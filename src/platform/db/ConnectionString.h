#pragma once

#include <QString>

namespace dorvex::db {

// "Provider=Microsoft.Jet.OLEDB.4.0;Jet OLEDB:Database Password=P;User ID=Admin;Data Source=F;..."
// opens F with SQLCipher keyed with P; "Provider=SQLite;Data Source=F" opens a plain file.
// Keys match without regard to case; unknown keys are kept out of the way.
struct ConnectionString
{
    QString provider;
    QString dataSource;
    QString password;

    static ConnectionString parse(const QString& text);
    // The exact text the system builds for a Jet file: the five pieces in order, no spaces added.
    static QString forJetFile(const QString& fileName, const QString& password);
};

} // namespace dorvex::db
