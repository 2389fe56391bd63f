#include "app/ScriptRunner.h"

#include "app/MacroTable.h"
#include "platform/db/QueryCursor.h"
#include "platform/error/AppError.h"

namespace dorvex {

db::QueryCursor* ScriptTarget = nullptr;

namespace {

const QString BlockMarker = QStringLiteral("/*$PL/SQL*/");
const QString BlockEnd = QStringLiteral("END;");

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

// Position of the first ";" that is not inside '...' (with '' inside) or "...", or -1.
qsizetype statementEnd(const QString& script)
{
    QChar quote;
    for (qsizetype i = 0; i < script.size(); ++i) {
        const QChar c = script[i];
        if (!quote.isNull()) {
            // A doubled quote inside a literal reads as leaving and re-entering it.
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            return i;
        }
    }
    return -1;
}

// Cuts the first statement off the (trimmed) script and leaves the rest in it.
QString takeStatement(QString& script)
{
    QString statement;
    if (script.left(BlockMarker.size()).toUpper() == BlockMarker) {
        const qsizetype end = script.indexOf(BlockEnd);
        const qsizetype length = end < 0 ? script.size() : end + BlockEnd.size();
        statement = script.left(length);
        script.remove(0, length);
    } else {
        const qsizetype end = statementEnd(script);
        statement = end < 0 ? script : script.left(end);
        script.remove(0, end < 0 ? script.size() : end + 1);
    }
    return statement;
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
    QString rest = trimBlanks(script);
    while (!rest.isEmpty()) {
        const QString statement = takeStatement(rest);
        runStatement(*ScriptTarget, statement);
        rest = trimBlanks(rest);
    }
}

} // namespace dorvex
