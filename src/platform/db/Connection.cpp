/*
 * Holds one engine session at a time and sends every statement through it: prepare translates the
 * Jet text with toEngineSql, and a statement that may write, or that returns no columns, first
 * emits aboutToChange so that data sets still reading finish their results. Transactions nest
 * through a depth counter: going from depth 0 to 1 runs BEGIN, deeper levels run SAVEPOINT under a
 * name built from the new depth, and commit or rollback acts on the innermost level only.
 * Transaction ties one such level to a scope. The schema lookups prepare their SQL on the engine
 * directly, so they skip both the dialect layer and the aboutToChange signal.
 */
#include "platform/db/Connection.h"

#include "platform/db/ConnectionString.h"
#include "platform/db/Engine.h"
#include "platform/db/JetDialect.h"
#include "platform/db/Quote.h"
#include "platform/error/AppError.h"

namespace dorvex::db {

namespace {

// The name depends only on the depth, so the level opened at depth n is later released or rolled
// back under the same name, the one ending in n.
QString savepointName(int depth)
{
    return QStringLiteral("dorvex_level_%1").arg(depth);
}

} // namespace

Connection::Connection(QObject* parent) : QObject(parent) {}

Connection::~Connection()
{
    try {
        close();
    } catch (...) {
        // A slot that fails while the connection goes away cannot stop it.
    }
}

void Connection::setConnectionString(const QString& text)
{
    connectionString_ = text;
}

void Connection::open()
{
    // A second open() drops the old session, and with it any open transaction, before the new one
    // is made. engine_ is assigned only after openEngine succeeds, so a failure leaves the
    // connection closed.
    close();
    std::unique_ptr<Engine> engine = openEngine(ConnectionString::parse(connectionString_));
    engine_ = std::move(engine);
    // A new engine holds no transaction, so the count starts again from zero.
    transactionDepth_ = 0;
    emit opened();
}

void Connection::close()
{
    if (!isOpen())
        return;
    emit aboutToClose();
    // The engine rolls back a transaction still open as it closes.
    engine_.reset();
    transactionDepth_ = 0;
}

void Connection::ensureOpen()
{
    if (isOpen())
        return;
    if (connectionString_.isEmpty())
        throw AppError(QStringLiteral("数据库连接还没有设置连接字符串"));
    open();
}

QString Connection::databaseName() const
{
    // When the connection is closed, the name comes from parsing the kept string, so it names the
    // file that ensureOpen would open.
    return engine_ ? engine_->databaseName() : ConnectionString::parse(connectionString_).dataSource;
}

Engine& Connection::engine()
{
    if (!engine_)
        throw AppError(QStringLiteral("数据库连接没有打开"));
    return *engine_;
}

std::unique_ptr<Statement> Connection::prepare(const QString& jetSql)
{
    Engine& session = engine();
    std::unique_ptr<Statement> statement = session.prepare(toEngineSql(jetSql));
    // Statements that return no columns count as changes even when the engine calls them
    // read-only, so statements that neither write nor return rows still warn readers.
    if (!statement->isReadOnly() || statement->columnCount() == 0)
        emit aboutToChange();
    return statement;
}

int Connection::execute(const QString& jetSql, const QVariantList& params)
{
    std::unique_ptr<Statement> statement = prepare(jetSql);
    for (qsizetype i = 0; i < params.size(); ++i)
        statement->bind(int(i) + 1, params.at(i));
    // For example, an UPDATE of 3 rows followed by a CREATE TABLE: the CREATE leaves totalChanges
    // as it was, so this returns 0 rather than the UPDATE's 3.
    const qint64 before = engine_->totalChanges();
    while (statement->step()) {
    }
    // changes() keeps the count of the last writing statement, so a statement that wrote
    // nothing (DDL, SELECT) must not report it.
    return engine_->totalChanges() == before ? 0 : engine_->changes();
}

qint64 Connection::lastInsertRowid() const
{
    if (!engine_)
        throw AppError(QStringLiteral("数据库连接没有打开"));
    return engine_->lastInsertRowid();
}

void Connection::runControl(const QString& sql)
{
    emit aboutToChange();
    // The text goes to the engine untranslated because these control statements are already engine
    // SQL. aboutToChange still comes first, since a transaction boundary changes what readers see.
    std::unique_ptr<Statement> statement = engine().prepare(sql);
    while (statement->step()) {
    }
}

void Connection::beginTransaction(TransactionStart start)
{
    const QString begin =
        start == TransactionStart::Writing ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN DEFERRED");
    // Only the outermost level uses start. Inner levels are always savepoints, whatever start
    // says.
    runControl(transactionDepth_ == 0 ? begin
                                      : QStringLiteral("SAVEPOINT ") + savepointName(transactionDepth_ + 1));
    // The depth grows only after the statement ran, so a failed BEGIN or SAVEPOINT leaves the
    // count as it was.
    ++transactionDepth_;
}

void Connection::commit()
{
    if (transactionDepth_ == 0)
        throw AppError(QStringLiteral("没有进行中的事务可以提交"));
    // On failure the level stays open, so the caller can still roll it back.
    runControl(transactionDepth_ == 1 ? QStringLiteral("COMMIT")
                                      : QStringLiteral("RELEASE ") + savepointName(transactionDepth_));
    --transactionDepth_;
}

void Connection::rollback()
{
    if (transactionDepth_ == 0)
        throw AppError(QStringLiteral("没有进行中的事务可以撤销"));
    const int depth = transactionDepth_;
    // After some errors (disk full, I/O) the engine has already rolled everything back itself.
    if (!engine().inTransaction()) {
        transactionDepth_ = 0;
        return;
    }
    if (depth == 1) {
        runControl(QStringLiteral("ROLLBACK"));
    } else {
        // ROLLBACK TO undoes the savepoint's work but leaves the savepoint open. The RELEASE that
        // follows removes it, so the engine ends one level shallower, matching the depth.
        runControl(QStringLiteral("ROLLBACK TO ") + savepointName(depth));
        runControl(QStringLiteral("RELEASE ") + savepointName(depth));
    }
    transactionDepth_ = depth - 1;
}

bool Connection::isReadOnly()
{
    return engine().isReadOnly();
}

bool Connection::engineInTransaction() const
{
    return engine_ && engine_->inTransaction();
}

void Connection::rollbackEverything()
{
    // This checks the engine rather than the depth, so a transaction begun by a raw BEGIN through
    // execute is rolled back too.
    if (engineInTransaction())
        runControl(QStringLiteral("ROLLBACK"));
    transactionDepth_ = 0;
}

QStringList Connection::tableNames(bool includeViews)
{
    const QString types = includeViews ? QStringLiteral("'table','view'") : QStringLiteral("'table'");
    // The ESCAPE makes the underscore literal, so only names beginning with "sqlite_" are left
    // out, and a table named like "sqliteX" is still listed.
    std::unique_ptr<Statement> statement = engine().prepare(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type IN (%1) "
                       "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name COLLATE NOCASE")
            .arg(types));
    QStringList names;
    while (statement->step())
        names.append(statement->text(0));
    return names;
}

bool Connection::isView(const QString& name)
{
    std::unique_ptr<Statement> statement = engine().prepare(
        QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='view' AND name=? COLLATE NOCASE"));
    statement->bind(1, name);
    return statement->step();
}

QList<FieldDefinition> Connection::fieldDefinitions(const QString& table)
{
    std::unique_ptr<Statement> statement =
        engine().prepare(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table)));
    QList<FieldDefinition> fields;
    while (statement->step()) {
        FieldDefinition field;
        field.name = statement->text(1);
        field.declaredType = statement->text(2);
        field.kind = fieldKindFromDeclaredType(field.declaredType);
        field.size = fieldSizeFromDeclaredType(field.declaredType);
        field.notNull = statement->integer(3) != 0;
        field.primaryKey = statement->integer(5) != 0;
        fields.append(field);
    }
    if (fields.isEmpty())
        throw AppError(QStringLiteral("数据库中没有表或查询“%1”").arg(table));
    return fields;
}

Transaction::Transaction(Connection& connection, TransactionStart start) : connection_(connection)
{
    connection_.beginTransaction(start);
    // The depth is read after the begin, so it is the level this object owns; beginning inside an
    // open transaction records 2.
    depth_ = connection_.transactionDepth();
}

Transaction::~Transaction()
{
    if (done_)
        return;
    // Roll back only our own level: the connection may have been closed (which rolled back) or
    // reopened since.
    if (connection_.isOpen() && connection_.transactionDepth() == depth_) {
        try {
            connection_.rollback();
        } catch (...) {
            // A destructor cannot report; the engine undoes the transaction when it closes.
        }
    }
}

void Transaction::commit()
{
    connection_.commit();
    // done_ is set only after the commit succeeded, so when commit throws, the destructor still
    // rolls this level back.
    done_ = true;
}

} // namespace dorvex::db
