/*
 * Decides from a SELECT's text alone whether its result can be edited as rows of one table.
 * analyzeSelect tokenizes with the shared lexer and tracks parenthesis depth. It checks the head
 * of the select list for DISTINCT and TOP, then scans depth-0 words for grouping, set operations
 * and the first FROM, and hands that FROM clause to analyzeFrom. Only when no read-only reason was
 * found does it keep the base table, its qualifier and the offset where selectWithRowid inserts
 * "qualifier.rowid, ".
 */
#include "platform/db/SelectAnalysis.h"

#include "platform/db/BracketedName.h"
#include "platform/db/SqlLexer.h"

#include <QList>
#include <QStringList>

namespace dorvex::db {

namespace {

// Quoted stands for both quoted and bracketed names.
enum class TokenType { Word, Quoted, Number, Symbol };

struct Token
{
    TokenType type;
    QString text;
    // Uppercased text for keyword tests; numbers and symbols keep their text as is.
    QString upper;
    qsizetype start;
    qsizetype end;
    // Number of enclosing parentheses.
    int depth;
};

// The tokens of a statement outside comments, with their nesting depth. Strings and date literals
// only matter as operands, so they count as symbols; quoted and bracketed names give their name.
QList<Token> tokenize(const QString& sql)
{
    QList<Token> tokens;
    int depth = 0;
    for (const SqlToken& token : tokenizeSql(sql)) {
        switch (token.kind) {
        case SqlTokenKind::Blank:
        case SqlTokenKind::Comment:
            break;
        case SqlTokenKind::QuotedName:
        case SqlTokenKind::BracketName: {
            const QString name = token.unquoted();
            tokens.append({TokenType::Quoted, name, name.toUpper(), token.start, token.end(), depth});
            break;
        }
        case SqlTokenKind::Word:
            tokens.append(
                {TokenType::Word, token.text, token.text.toUpper(), token.start, token.end(), depth});
            break;
        case SqlTokenKind::Number:
            tokens.append({TokenType::Number, token.text, token.text, token.start, token.end(), depth});
            break;
        case SqlTokenKind::String:
        case SqlTokenKind::DateLiteral:
        case SqlTokenKind::Symbol:
            // Depth drops before a ")" is stored and rises after a "(" is stored, so both
            // parentheses of a pair carry the outer depth.
            if (token.isSymbol(")"))
                --depth;
            tokens.append({TokenType::Symbol, token.text, token.text, token.start, token.end(), depth});
            if (token.isSymbol("("))
                ++depth;
            break;
        }
    }
    return tokens;
}

bool isWord(const Token& token, const char* word)
{
    return token.type == TokenType::Word && token.upper == QLatin1String(word);
}

bool endsFromClause(const Token& token)
{
    static const QStringList words = {"WHERE", "GROUP",     "HAVING", "ORDER", "LIMIT",
                                      "UNION", "INTERSECT", "EXCEPT", "WINDOW"};
    // Depth 0 only, so a WHERE inside a subquery does not end the outer FROM clause.
    return token.depth == 0 && token.type == TokenType::Word && words.contains(token.upper);
}

bool isName(const Token& token)
{
    return token.type == TokenType::Word || token.type == TokenType::Quoted;
}

void analyzeFrom(const QList<Token>& tokens, qsizetype from, const QString& sql, SelectAnalysis& result)
{
    qsizetype end = from + 1;
    while (end < tokens.size() && !endsFromClause(tokens[end]))
        ++end;
    // FROM directly followed by a clause word or the end of the text names no table.
    if (end == from + 1) {
        result.readOnlyReason = QStringLiteral("查询没有指明表");
        return;
    }
    // fromText is kept even when the clause later proves read-only, for messages.
    result.fromText =
        sql.mid(tokens[from + 1].start, tokens[end - 1].end - tokens[from + 1].start).simplified();
    QList<Token> clause = tokens.mid(from + 1, end - from - 1);
    for (const Token& token : clause) {
        // The first comma, JOIN or "(" at any depth decides the reason.
        if (token.text == QLatin1String(",") || isWord(token, "JOIN")) {
            result.readOnlyReason = QStringLiteral("查询涉及多个表");
            return;
        }
        if (token.text == QLatin1String("(")) {
            result.readOnlyReason = QStringLiteral("查询的来源是子查询");
            return;
        }
    }
    // table [AS] [alias]
    if (!isName(clause[0]) || (clause.size() > 1 && clause[1].text == QLatin1String("."))) {
        result.readOnlyReason = QStringLiteral("查询的来源不是一个表");
        return;
    }
    qsizetype next = 1;
    if (next < clause.size() && isWord(clause[next], "AS"))
        ++next;
    QString alias;
    if (next < clause.size() && isName(clause[next]))
        alias = clause[next++].text;
    // Any token left over, as in "t x y", is not the table [AS] alias form.
    if (next != clause.size()) {
        result.readOnlyReason = QStringLiteral("查询的来源不是一个表");
        return;
    }
    result.baseTable = clause[0].text;
    // "Orders AS o" gives base table Orders and the alias o, bracketed, as qualifier.
    result.qualifier = bracketedName(alias.isEmpty() ? result.baseTable : alias);
}

} // namespace

SelectAnalysis analyzeSelect(const QString& sql)
{
    SelectAnalysis result;
    const QList<Token> tokens = tokenize(sql);
    // Not a SELECT: isSelect stays false and rowidInsertAt stays -1.
    if (tokens.isEmpty() || !isWord(tokens[0], "SELECT"))
        return result;
    result.isSelect = true;

    qsizetype listStart = 1;
    if (listStart < tokens.size() && isWord(tokens[listStart], "ALL"))
        ++listStart;
    // DISTINCT sets a reason but analysis goes on, so fromText is still filled.
    if (listStart < tokens.size() &&
        (isWord(tokens[listStart], "DISTINCT") || isWord(tokens[listStart], "DISTINCTROW")))
        result.readOnlyReason = QStringLiteral("查询去掉了重复行（DISTINCT）");
    // TOP and its count take two tokens; the guard makes sure the count exists.
    if (listStart + 1 < tokens.size() && isWord(tokens[listStart], "TOP")) {
        listStart += 2;
        if (listStart < tokens.size() && isWord(tokens[listStart], "PERCENT"))
            ++listStart;
    }

    qsizetype from = -1;
    // Tokens inside parentheses are skipped, so subqueries neither end nor mark the outer query.
    for (qsizetype i = 1; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        if (token.depth != 0 || token.type != TokenType::Word)
            continue;
        if (token.upper == QLatin1String("GROUP") || token.upper == QLatin1String("HAVING")) {
            result.readOnlyReason = QStringLiteral("查询含有分组（GROUP BY）");
        } else if (token.upper == QLatin1String("UNION") || token.upper == QLatin1String("INTERSECT") ||
                   token.upper == QLatin1String("EXCEPT")) {
            result.readOnlyReason = QStringLiteral("查询合并了多个结果");
            // A set operation stops the scan; a FROM after it is not considered.
            break;
        } else if (token.upper == QLatin1String("FROM") && from < 0) {
            from = i;
        }
    }
    if (from < 0) {
        if (result.readOnlyReason.isEmpty())
            result.readOnlyReason = QStringLiteral("查询没有指明表");
        return result;
    }
    // analyzeFrom works on a copy so it cannot replace an earlier reason, while its fromText is
    // always taken.
    SelectAnalysis fromPart = result;
    analyzeFrom(tokens, from, sql, fromPart);
    result.fromText = fromPart.fromText;
    if (result.readOnlyReason.isEmpty()) {
        result.readOnlyReason = fromPart.readOnlyReason;
        result.baseTable = fromPart.baseTable;
        result.qualifier = fromPart.qualifier;
    }
    if (result.readOnlyReason.isEmpty() && listStart < tokens.size())
        result.rowidInsertAt = tokens[listStart].start;
    return result;
}

QString selectWithRowid(const QString& sql, const SelectAnalysis& analysis)
{
    // An empty string tells the caller the query has no rowid form.
    if (analysis.rowidInsertAt < 0)
        return QString();
    return sql.left(analysis.rowidInsertAt) + analysis.qualifier + QStringLiteral(".rowid, ") +
           sql.mid(analysis.rowidInsertAt);
}

} // namespace dorvex::db
