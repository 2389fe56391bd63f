#pragma once

#include "platform/db/FieldKind.h"
#include "platform/db/Statement.h"

#include <QObject>
#include <QStringList>
#include <memory>

namespace dorvex::db {

class Engine;

// How an outermost transaction takes its locks. Writing takes the write lock of every file of the
// session at once, so two programs never deadlock upgrading theirs. Reading takes a file's write
// lock only when the transaction first writes to it: for work that reads one file at length and
// writes another, so that the file it reads stays open to other programs' saves.
enum class TransactionStart { Writing, Reading };

struct FieldDefinition
{
    QString name;
    QString declaredType;
    FieldKind kind = FieldKind::Unknown;
    int size = 0;
    bool notNull = false;
    bool primaryKey = false;
};

// A connection component: closed, or open on one database. It keeps its
// connection string when closed, so that a data set opened on a closed
// connection reopens it on the same file (ensureOpen).
// Every SQL text passes the Jet dialect layer before the engine sees it.
class Connection : public QObject
{
    Q_OBJECT
public:
    explicit Connection(QObject* parent = nullptr);
    ~Connection() override;

    void setConnectionString(const QString& text);
    const QString& connectionString() const { return connectionString_; }
    void setLoginPrompt(bool on) { loginPrompt_ = on; }
    bool loginPrompt() const { return loginPrompt_; }

    // Closes first when open. Throws AppError with the engine's text on failure,
    // and the connection stays closed.
    void open();
    // Emits aboutToClose (bound data sets close) and drops the engine.
    void close();
    bool isOpen() const { return engine_ != nullptr; }
    // Opens on the kept connection string when closed; throws when there is none.
    void ensureOpen();
    QString databaseName() const;

    // Translates jetSql to the engine dialect and prepares it.
    std::unique_ptr<Statement> prepare(const QString& jetSql);
    // Runs one statement that returns no rows; returns the rows it changed.
    int execute(const QString& jetSql, const QVariantList& params = {});
    qint64 lastInsertRowid() const;

    // Transactions nest: the outermost begins a transaction, inner ones are savepoints. A rollback
    // undoes the innermost level only.
    void beginTransaction(TransactionStart start = TransactionStart::Writing);
    void commit();
    void rollback();
    bool inTransaction() const { return transactionDepth_ > 0; }
    // true when the database can only be read; throws when the connection is closed.
    bool isReadOnly();
    int transactionDepth() const { return transactionDepth_; }
    // Whether the engine holds a transaction, also one that a statement (BEGIN) opened itself.
    bool engineInTransaction() const;
    // Rolls back whatever the engine holds, the connection's own levels included.
    void rollbackEverything();

    // Tables (and views when asked), sorted by name, without the engine's own tables.
    QStringList tableNames(bool includeViews = true);
    bool isView(const QString& name);
    QList<FieldDefinition> fieldDefinitions(const QString& table);

signals:
    void opened();
    void aboutToClose();
    // A statement that may write, or a transaction's begin or end, is about to run: data sets
    // still reading a result read the rest first, so that they hold what was there when they opened.
    void aboutToChange();

private:
    Engine& engine();
    void runControl(const QString& sql);

    QString connectionString_;
    bool loginPrompt_ = true;
    std::unique_ptr<Engine> engine_;
    int transactionDepth_ = 0;
};

// Rolls back unless committed.
class Transaction
{
public:
    explicit Transaction(Connection& connection, TransactionStart start = TransactionStart::Writing);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Connection& connection_;
    int depth_ = 0;
    bool done_ = false;
};

} // namespace dorvex::db
