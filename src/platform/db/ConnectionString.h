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
    // "Mode=Share Exclusive": no other session may open the file while this one has it.
    bool exclusive = false;

    static ConnectionString parse(const QString& text);
    // The exact text the system builds for a Jet file: the five pieces in order, no spaces added.
    // The text of these pieces: the Jet form above when a password is used, otherwise
    // "Provider=P;Data Source=F". A value holding ";" or a quote is written in double quotes.
    QString toText() const;
    static QString forJetFile(const QString& fileName, const QString& password);
};

} // namespace dorvex::db
