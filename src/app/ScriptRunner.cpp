#include "app/ScriptRunner.h"

#include "app/MacroTable.h"
#include "platform/db/Connection.h"
#include "platform/db/KeyingStatement.h"
#include "platform/db/QueryCursor.h"
#include "platform/db/SqlLexer.h"
#include "platform/error/AppError.h"

#include <QStringList>

namespace dorvex {

db::QueryCursor* ScriptTarget = nullptr;

namespace {

const QString BlockMarker = QStringLiteral("/*$PL/SQL*/");

// Blanks are every character up to the space, control characters included.
bool isBlank(QChar c)
{
    return c.unicode() <= u' ';
}

QString trimBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isBlank(text[first]))
        ++first;
    while (last > first && isBlank(text[last - 1]))
        --last;
    return text.mid(first, last - first);
}

// The statement's first word in capitals, past blanks and comments (which may hold quotes
// and words of their own); empty when the statement opens with anything else.
QString firstWord(const QString& statement)
{
    for (const db::SqlToken& token : db::tokenizeSql(statement)) {
        if (token.isSignificant())
            return token.kind == db::SqlTokenKind::Word ? token.text.toUpper() : QString();
    }
    return QString();
}

qsizetype lineOf(const QString& script, qsizetype offset)
{
    return QStringView(script).left(offset).count(QLatin1Char('\n')) + 1;
}

// The engine stops reading at a NUL, so whatever follows one would silently not run.
void refuseNul(const QString& script)
{
    const qsizetype nul = script.indexOf(QChar(u'\0'));
    if (nul >= 0)
        throw AppError(QStringLiteral("脚本第 %1 行含有空字符（NUL），脚本没有执行").arg(lineOf(script, nul)));
}

// The programs key their databases themselves: a key set from a script would lock every program
// out of the file. Refused before anything runs, with the macros replaced as they will run.
void refuseKeying(const QList<db::SqlStatement>& statements, const QString& script)
{
    for (const db::SqlStatement& statement : statements) {
        if (db::changesDatabaseKey(ExpandMacros(statement.text)))
            throw AppError(QStringLiteral("脚本第 %1 行的语句会设置或更改数据库密码，这是不允许的，脚本没有执行。"
                                          "数据库密码由程序自己管理。")
                               .arg(lineOf(script, statement.start + statement.text.indexOf(statement.code))));
    }
}

void refuseTransactionControl(const QList<db::SqlStatement>& statements, const QString& script)
{
    static const QStringList control = {"BEGIN", "COMMIT", "END", "ROLLBACK", "SAVEPOINT", "RELEASE"};
    for (const db::SqlStatement& statement : statements) {
        const QString word = firstWord(statement.code);
        if (control.contains(word))
            throw AppError(QStringLiteral("整体执行的脚本不能自己控制事务：第 %1 行的 %2 语句，脚本没有执行")
                               .arg(lineOf(script, statement.start + statement.text.indexOf(statement.code)))
                               .arg(word));
    }
}

void runStatement(db::QueryCursor& target, const QString& statement)
{
    const QString sql = ExpandMacros(statement);
    if (target.isActive())
        target.close();
    target.setSql(sql);
    if (firstWord(sql) == QStringLiteral("SELECT"))
        target.open();
    else
        target.execSql();
}

void runStatements(db::QueryCursor& target, const QList<db::SqlStatement>& statements)
{
    // An empty statement between two ";" is run too, and refused.
    for (const db::SqlStatement& statement : statements)
        runStatement(target, trimBlanks(statement.text));
}

void runAtomically(db::QueryCursor& target, const QList<db::SqlStatement>& statements)
{
    db::Connection& connection = *target.connection();
    connection.ensureOpen();
    connection.beginTransaction();
    try {
        runStatements(target, statements);
        connection.commit();
    } catch (const std::exception& error) {
        connection.rollback();
        throw AppError(QString::fromUtf8(error.what()) + QStringLiteral("\n整个脚本已经回滚，没有任何语句生效。"));
    }
}

// A transaction the script began itself must not outlive it: left open it would hold the
// database's lock, and closing the connection would silently undo it.
void runClosingOwnTransaction(db::QueryCursor& target, const QList<db::SqlStatement>& statements)
{
    db::Connection* connection = target.connection();
    const bool callersTransaction = connection != nullptr && connection->engineInTransaction();
    const auto scriptsTransactionOpen = [&] {
        return connection != nullptr && !callersTransaction && connection->engineInTransaction();
    };
    try {
        runStatements(target, statements);
    } catch (const std::exception& error) {
        if (!scriptsTransactionOpen())
            throw;
        connection->rollbackEverything();
        throw AppError(QString::fromUtf8(error.what()) +
                       QStringLiteral("\n脚本开启的事务已经回滚，事务中的语句都没有生效。"));
    }
    if (scriptsTransactionOpen()) {
        connection->rollbackEverything();
        throw AppError(QStringLiteral("脚本开启了事务却没有提交（缺少 COMMIT），事务已经回滚，事务中的语句都没有生效。"));
    }
}

} // namespace

void RunScript(const QString& script, ScriptTransaction transaction)
{
    if (ScriptTarget == nullptr)
        throw AppError(QStringLiteral("没有指定运行脚本的查询"));
    refuseNul(script);
    const QList<db::SqlStatement> statements = db::splitSqlStatements(script, BlockMarker);
    refuseKeying(statements, script);
    if (transaction == ScriptTransaction::Atomic) {
        if (ScriptTarget->connection() == nullptr)
            throw AppError(QStringLiteral("查询没有指定数据库连接"));
        refuseTransactionControl(statements, script);
        runAtomically(*ScriptTarget, statements);
    } else {
        runClosingOwnTransaction(*ScriptTarget, statements);
    }
}

} // namespace dorvex
