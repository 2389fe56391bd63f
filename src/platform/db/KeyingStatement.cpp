#include "platform/db/KeyingStatement.h"

#include "platform/db/SqlLexer.h"

namespace dorvex::db {

namespace {

bool isKeyPragma(const QString& name)
{
    // Any name ending in key matches, ignoring case, so key, rekey and hexrekey all count.
    return name.endsWith(QLatin1String("key"), Qt::CaseInsensitive) ||
           name.compare(QLatin1String("cipher_migrate"), Qt::CaseInsensitive) == 0;
}

} // namespace

bool changesDatabaseKey(const QString& sql)
{
    QList<SqlToken> tokens;
    for (const SqlToken& token : tokenizeSql(sql)) {
        if (token.isSignificant())
            tokens.append(token);
    }
    // EXPLAIN [QUERY PLAN] still runs a key pragma: the engine keys as it reads the statement.
    qsizetype first = 0;
    if (first < tokens.size() && tokens[first].isWord("EXPLAIN"))
        ++first;
    if (first + 1 < tokens.size() && tokens[first].isWord("QUERY") && tokens[first + 1].isWord("PLAN"))
        first += 2;
    if (first >= tokens.size())
        return false;
    if (tokens[first].isWord("ATTACH")) {
        for (qsizetype i = first + 1; i < tokens.size(); ++i) {
            if (tokens[i].isWord("KEY"))
                return true;
        }
        return false;
    }
    if (!tokens[first].isWord("PRAGMA"))
        return false;
    // PRAGMA name, or PRAGMA schema.name
    qsizetype name = first + 1;
    if (name + 2 < tokens.size() && tokens[name + 1].isSymbol("."))
        name += 2;
    return name < tokens.size() && isKeyPragma(tokens[name].unquoted());
}

} // namespace dorvex::db
