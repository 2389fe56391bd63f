#pragma once

#include "platform/db/Statement.h"

#include <QList>
#include <QString>
#include <memory>

namespace dorvex::db {

struct ConnectionString;

// A database engine session on one file (or, later, one server database).
// Engines know nothing of the Jet dialect: Connection translates before preparing.
class Engine
{
public:
    virtual ~Engine() = default;

    virtual std::unique_ptr<Statement> prepare(const QString& engineSql) = 0;
    virtual qint64 lastInsertRowid() const = 0;
    virtual int changes() const = 0;
    // Rows changed since the session opened; a statement changed rows when this moved.
    virtual qint64 totalChanges() const = 0;
    // true while the engine holds an open transaction (it may end one itself after some errors).
    virtual bool inTransaction() const = 0;
    // true when the session can only read (the file or its folder cannot be written).
    virtual bool isReadOnly() const = 0;
    // The file (or database) the engine is open on.
    virtual QString databaseName() const = 0;
};

// A provider a connection string may name ("Provider=..."), as the connection-string editor lists
// it. A server engine joins this list; nothing outside the engines assumes a file.
struct EngineProvider
{
    QString name;         // as written after "Provider="
    QString caption;      // what the editor shows
    bool usesPassword;    // keyed with "Jet OLEDB:Database Password"
    bool isFile;          // "Data Source" names a database file
};
const QList<EngineProvider>& engineProviders();
// The provider of that name (without regard to case), nullptr when there is none.
const EngineProvider* findEngineProvider(const QString& name);

// Opens an engine for a parsed connection string; the provider picks the engine.
// Throws AppError for an unknown provider or when the engine refuses the file.
std::unique_ptr<Engine> openEngine(const ConnectionString& connection);

} // namespace dorvex::db
