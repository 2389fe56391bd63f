#include "app/ScriptRunner.h"

#include "app/MacroTable.h"
#include "platform/db/QueryCursor.h"
#include "platform/db/SqlLexer.h"
#include "platform/error/AppError.h"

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

QString firstWord(const QString& statement)
{
    const QString trimmed = trimBlanks(statement);
    qsizetype end = 0;
    while (end < trimmed.size() && !isBlank(trimmed[end]))
        ++end;
    return trimmed.left(end).toUpper();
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

} // namespace

void RunScript(const QString& script)
{
    if (ScriptTarget == nullptr)
        throw AppError(QStringLiteral("没有指定运行脚本的查询"));
    // An empty statement between two ";" is run too, and refused.
    for (const db::SqlStatement& statement : db::splitSqlStatements(script, BlockMarker))
        runStatement(*ScriptTarget, trimBlanks(statement.text));
}

} // namespace dorvex
