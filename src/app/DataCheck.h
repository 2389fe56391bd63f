#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace dorvex {

namespace db {
class Connection;
}

// The databases of the folder being checked, open.
struct CheckedDatabases
{
    db::Connection& system;
    db::Connection& application;
};

// A rule of the books: returns a sentence in Chinese for each problem it finds, none when the
// data keeps it. The folders that know the tables (the market) supply their own.
using BookRule = std::function<QStringList(CheckedDatabases& databases)>;

enum class CheckedDatabase { System, Application };

// A rule as a query: each row it returns is an offence, its first column naming the row for the
// reader ("票据编号 A001"). Problem is the sentence's start ("收据明细没有对应的收据"); the
// sentence adds the number of rows and the first few names.
BookRule queryRule(CheckedDatabase database, const QString& problem, const QString& sql);

struct DataCheckReport
{
    QStringList passed;   // what was checked and found sound
    QStringList problems; // what was found wrong
    bool clean() const { return problems.isEmpty(); }
    // The whole report for the reader, problems numbered.
    QString text(const QString& dataFolder) const;
};

// Checks the system and application databases of the folder: the engine's integrity check of
// each file, then the system's own rules (no two users of one name, catalogue rows naming tables
// and columns that exist) and the given rules of the books. Only reads. A database that cannot
// be opened is a problem of the report, not an exception.
DataCheckReport checkDataFolder(const QString& dataFolder, const QList<BookRule>& bookRules,
                                const std::function<void(int percent)>& progress = {});

} // namespace dorvex
