/*
 * Turns the engine's failures into EngineFailure facts. The text overload matches the engine's
 * sentence against known prefixes and patterns, picks a kind and pulls out the table, columns or
 * detail. The handle overload starts from that sentence, then lets the handle's primary result
 * code override the kind for failures of the file itself, and adds the file name, the errno of an
 * I/O error and the busy wait. throwEngineError and executeOnHandle throw EngineError built this
 * way, so every engine failure reaches callers in one form.
 */
#include "platform/db/SqliteError.h"

#include "platform/error/AppError.h"

#include <QRegularExpression>
#include <cerrno>
#include <optional>
#include <sqlite3.h>

namespace dorvex::db {

namespace {

// "[NM_001]", "\"NM_001\"", "main.NM_001" -> "NM_001"
QString bareName(QString name)
{
    // Quotes go before the schema prefix, so "[main.T]" comes out as "T". The first and last
    // characters are dropped whatever the last one is.
    name = name.trimmed();
    if (name.size() >= 2 && QStringLiteral("[\"`'").contains(name.front()))
        name = name.mid(1, name.size() - 2);
    if (name.startsWith(QStringLiteral("main."), Qt::CaseInsensitive))
        name = name.mid(5);
    return name;
}

// "T.A, T.B" -> table T, columns A and B.
void readColumns(const QString& list, EngineFailure& failure)
{
    // Each part splits at its first dot: "T.A, T.B" gives table "T" and columns A and B, and
    // "main.T.A" gives table "main" and column "T.A". When parts name different tables, the last
    // one is kept. A part without a dot adds a column and leaves the table as it was.
    for (const QString& part : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString qualified = part.trimmed();
        const auto dot = qualified.indexOf(QLatin1Char('.'));
        if (dot < 0) {
            failure.columns << qualified;
            continue;
        }
        failure.table = qualified.left(dot);
        failure.columns << qualified.mid(dot + 1);
    }
}

} // namespace

QString engineMessage(sqlite3* handle)
{
    // sqlite3_open_v2 leaves a null handle only when it cannot allocate the connection, so there
    // is no message to read.
    if (handle == nullptr)
        return QStringLiteral("out of memory");
    return QString::fromUtf8(sqlite3_errmsg(handle));
}

EngineFailure engineFailure(const QString& engineText)
{
    using Kind = EngineFailure::Kind;
    EngineFailure failure;
    failure.engineText = engineText;
    // The match is case-sensitive. The rest is trimmed, so "UNIQUE constraint failed: T.A" yields
    // "T.A".
    const auto after = [&engineText](const QString& prefix) -> std::optional<QString> {
        if (!engineText.startsWith(prefix))
            return std::nullopt;
        return engineText.mid(prefix.size()).trimmed();
    };
    // Static, so each pattern is compiled once. Anchored at both ends, it matches only the whole
    // sentence; a quoted name such as "T" is unquoted by bareName.
    static const QRegularExpression tableExists(QStringLiteral("^table (.+) already exists$"));
    // Captures the token the parser stopped at: near "FORM": syntax error gives detail FORM.
    static const QRegularExpression near(QStringLiteral("^near \"(.*)\": syntax error$"));
    // Branches are tried in order and the first match wins, so each sentence gets exactly one
    // kind.
    if (const auto rest = after(QStringLiteral("UNIQUE constraint failed:"))) {
        failure.kind = Kind::DuplicateKey;
        // "UNIQUE constraint failed: index 'ix_a'" names the index instead of columns; bareName
        // strips its quotes, giving ix_a.
        if (rest->startsWith(QStringLiteral("index ")))
            failure.detail = bareName(rest->mid(6));
        else
            readColumns(*rest, failure);
    } else if (const auto rest = after(QStringLiteral("PRIMARY KEY must be unique"))) {
        failure.kind = Kind::DuplicateKey;
    } else if (const auto rest = after(QStringLiteral("NOT NULL constraint failed:"))) {
        failure.kind = Kind::MissingValue;
        readColumns(*rest, failure);
    } else if (const auto rest = after(QStringLiteral("CHECK constraint failed:"))) {
        // The rule's name, or the table's for a rule without one.
        failure.kind = Kind::RuleBroken;
        failure.detail = *rest;
    } else if (const auto rest = after(QStringLiteral("no such table:"))) {
        failure.kind = Kind::NoSuchTable;
        failure.table = bareName(*rest);
    } else if (const auto match = tableExists.match(engineText); match.hasMatch()) {
        failure.kind = Kind::TableExists;
        failure.table = bareName(match.captured(1));
    } else if (const auto rest = after(QStringLiteral("no such column:"))) {
        failure.kind = Kind::NoSuchColumn;
        failure.detail = *rest;
    } else if (const auto match = near.match(engineText); match.hasMatch()) {
        failure.kind = Kind::Syntax;
        failure.detail = match.captured(1);
    } else if (const auto rest = after(QStringLiteral("unrecognized token:"))) {
        failure.kind = Kind::Syntax;
        failure.detail = bareName(*rest);
    } else if (engineText == QStringLiteral("incomplete input")) {
        failure.kind = Kind::Syntax;
    } else if (engineText == QStringLiteral("database disk image is malformed") ||
               engineText == QStringLiteral("file is not a database")) {
        failure.kind = Kind::Damaged;
    } else if (engineText == QStringLiteral("database or disk is full")) {
        failure.kind = Kind::DiskFull;
    } else if (engineText.startsWith(QStringLiteral("database is locked")) ||
               engineText.startsWith(QStringLiteral("database table is locked"))) {
        failure.kind = Kind::Busy;
    } else if (engineText.startsWith(QStringLiteral("attempt to write a readonly database"))) {
        failure.kind = Kind::ReadOnly;
    } else if (engineText.startsWith(QStringLiteral("disk I/O error"))) {
        failure.kind = Kind::DiskError;
    } else if (engineText == QStringLiteral("parser stack overflow") ||
               engineText.startsWith(QStringLiteral("Expression tree is too large")) ||
               engineText.startsWith(QStringLiteral("too many terms in compound SELECT"))) {
        failure.kind = Kind::TooComplex;
    }
    return failure;
}

EngineFailure engineFailure(sqlite3* handle)
{
    using Kind = EngineFailure::Kind;
    EngineFailure failure = engineFailure(engineMessage(handle));
    // Without a handle there is no code or file to read, so only the sentence's facts are
    // returned.
    if (handle == nullptr)
        return failure;
    // The code is surer than the sentence, which an extension may word differently.
    switch (sqlite3_errcode(handle) & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        failure.kind = Kind::Damaged;
        break;
    case SQLITE_FULL:
        failure.kind = Kind::DiskFull;
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        failure.kind = Kind::Busy;
        break;
    case SQLITE_READONLY:
        failure.kind = Kind::ReadOnly;
        break;
    case SQLITE_IOERR:
        // Writing the log or its shared memory on a full disk fails as an I/O error.
        failure.systemError = sqlite3_system_errno(handle);
        // The errno is kept for every I/O error; only ENOSPC and EDQUOT turn the kind into
        // DiskFull.
        failure.kind = failure.systemError == ENOSPC || failure.systemError == EDQUOT ? Kind::DiskFull
                                                                                      : Kind::DiskError;
        break;
    default:
        break;
    }
    if (failure.kind == Kind::Busy)
        failure.waitedSeconds = BusyWaitMilliseconds / 1000;
    // A handle with no database named "main" returns null here, and the file is then left unset.
    if (const char* file = sqlite3_db_filename(handle, "main"); file != nullptr)
        failure.file = QString::fromUtf8(file);
    return failure;
}

void throwEngineError(sqlite3* handle)
{
    throw EngineError(engineFailure(handle));
}

void executeOnHandle(sqlite3* handle, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(handle, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // The handle keeps the failure's code and text: worded like every other engine failure.
        sqlite3_free(error);
        throwEngineError(handle);
    }
}

} // namespace dorvex::db
