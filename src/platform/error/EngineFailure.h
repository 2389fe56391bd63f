#pragma once

#include "platform/error/AppError.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

namespace dorvex {

// What the database engine refused, as facts rather than the engine's English sentence, so that
// the layers that know the tables' captions can name them to the user.
struct EngineFailure
{
    enum class Kind {
        Other,
        DuplicateKey, // a unique key already holds the row's values
        MissingValue, // NOT NULL
        RuleBroken,   // CHECK
        NoSuchTable,
        TableExists,
        NoSuchColumn,
        Syntax,
        TooComplex, // nested or chained past what the engine parses
        // The file itself, whatever the statement: each names the file.
        Damaged,  // not a database, malformed, or the wrong key
        DiskFull,
        Busy,     // another program held its lock past the wait
        ReadOnly, // the file or its folder cannot be written
        DiskError,
    };

    Kind kind = Kind::Other;
    // The table concerned, when known.
    QString table;
    // The columns the failure is about: a key's columns, the empty column, those a rule reads.
    QStringList columns;
    // A broken rule's name (empty for a rule without one once the row's table is known), the
    // text a syntax error stopped at, a missing column as written.
    QString detail;
    // The row being written, by column, as text; empty when the failure concerns no row.
    QList<QPair<QString, QString>> row;
    // The database file concerned, when known.
    QString file;
    // How long a lock was waited for, in seconds (Busy).
    int waitedSeconds = 0;
    // The system's error number behind a failure of the file (errno), 0 when there is none.
    int systemError = 0;
    // The engine's own sentence, kept after ours for whoever looks after the database.
    QString engineText;
};

// How the user knows tables and columns: their captions; empty when the name has none.
struct EngineNaming
{
    std::function<QString(const QString& table)> tableCaption;
    std::function<QString(const QString& table, const QString& column)> columnCaption;
};

// Lets a layer that knows the captions name tables and columns in every engine error worded
// from now on; the platform itself knows none and shows the names as they are.
void RegisterEngineNaming(EngineNaming naming);

// The table as the user knows it: its registered caption, else its name.
QString shownTableName(const QString& table);

// The failure in a Chinese sentence, the engine's text in brackets on the line after it.
QString describeEngineFailure(const EngineFailure& failure);
QString describeEngineFailure(const EngineFailure& failure, const EngineNaming& naming);

// An AppError worded from its facts, which stay readable for whoever adds to them.
class EngineError : public AppError
{
public:
    explicit EngineError(EngineFailure failure);

    const EngineFailure& failure() const { return failure_; }

private:
    EngineFailure failure_;
};

} // namespace dorvex
