/*
 * Rewrites Jet SQL into the engine's SQL in three passes over the tokens from tokenizeSql.
 * translateTokens replaces single tokens: date literals, True/False, DISTINCTROW, and the function
 * names LEFT, RIGHT and ISNULL. moveTopToLimit turns TOP n into a LIMIT clause.
 * ConcatenationWriter then renders the text, turning each & chain into COALESCE operands joined
 * with ||. The writer finds its parentheses once when it is built, so every edit of the token list
 * must happen before it is constructed.
 */
#include "platform/db/JetDialect.h"

#include "platform/db/JetDateTime.h"
#include "platform/db/NestingLimit.h"
#include "platform/db/Quote.h"
#include "platform/db/SqlLexer.h"
#include "platform/error/AppError.h"

#include <QSet>
#include <algorithm>
#include <optional>

namespace dorvex::db {

namespace {

using Tokens = QList<SqlToken>;

// Skips tokens that are not significant; returns nullopt when none follows.
std::optional<qsizetype> nextSignificant(const Tokens& tokens, qsizetype from)
{
    for (qsizetype i = from; i < tokens.size(); ++i) {
        if (tokens.at(i).isSignificant())
            return i;
    }
    return std::nullopt;
}

std::optional<qsizetype> previousSignificant(const Tokens& tokens, qsizetype before)
{
    for (qsizetype i = before - 1; i >= 0; --i) {
        if (tokens.at(i).isSignificant())
            return i;
    }
    return std::nullopt;
}

bool followedByParenthesis(const Tokens& tokens, qsizetype index)
{
    const auto next = nextSignificant(tokens, index + 1);
    return next && tokens.at(*next).isSymbol("(");
}

SqlToken engineDateLiteral(const QString& literal)
{
    // The first and last characters, the literal's delimiters, are dropped before parsing.
    const std::optional<JetDateTime> value = parseJetDateTime(literal.mid(1, literal.size() - 2));
    if (!value || !value->isValid())
        throw AppError(QStringLiteral("SQL 语句中的日期 %1 不是有效的日期").arg(literal));
    // The date becomes a string literal holding the storage text, so #3/8/2005# compares with
    // stored '2005-03-08'.
    return {SqlTokenKind::String, quoted(value->toText())};
}

// Date literals, True/False, DISTINCTROW and the function names the engine takes for keywords.
Tokens translateTokens(const Tokens& source)
{
    Tokens result;
    result.reserve(source.size());
    for (qsizetype i = 0; i < source.size(); ++i) {
        const SqlToken& token = source.at(i);
        if (token.kind == SqlTokenKind::DateLiteral) {
            result.append(engineDateLiteral(token.text));
        } else if (token.isWord("TRUE") || token.isWord("FALSE")) {
            // After a "." a True or False is a qualified name such as t.True and is kept as is.
            const auto previous = previousSignificant(source, i);
            const bool qualified = previous && source.at(*previous).isSymbol(".");
            result.append(
                qualified ? token
                          : SqlToken{SqlTokenKind::Number, QLatin1String(token.isWord("TRUE") ? "1" : "0")});
        } else if (token.isWord("DISTINCTROW")) {
            // DISTINCTROW is dropped along with one blank token after it.
            if (i + 1 < source.size() && source.at(i + 1).kind == SqlTokenKind::Blank)
                ++i;
        } else if ((token.isWord("LEFT") || token.isWord("RIGHT") || token.isWord("ISNULL")) &&
                   followedByParenthesis(source, i)) {
            // Quoting makes the engine read LEFT( and the others as calls rather than keywords;
            // LEFT JOIN has no "(" after it and is unaffected.
            result.append({SqlTokenKind::QuotedName, QLatin1Char('"') + token.text + QLatin1Char('"')});
        } else {
            result.append(token);
        }
    }
    return result;
}

// Where the SELECT that starts before `from` ends: its closing parenthesis, a ";" or the end.
qsizetype selectEnd(const Tokens& tokens, qsizetype from)
{
    // depth counts parentheses opened after from, so a ")" at depth 0 is the one closing a
    // subquery that contains the SELECT.
    int depth = 0;
    for (qsizetype i = from; i < tokens.size(); ++i) {
        const SqlToken& token = tokens.at(i);
        if (token.isSymbol("(")) {
            ++depth;
        } else if (token.isSymbol(")")) {
            if (depth == 0)
                return i;
            --depth;
        } else if (token.isSymbol(";") && depth == 0) {
            return i;
        }
    }
    return tokens.size();
}

bool opensTopClause(const Tokens& tokens, qsizetype topIndex)
{
    const auto previous = previousSignificant(tokens, topIndex);
    if (!previous)
        return false;
    const SqlToken& word = tokens.at(*previous);
    // TOP counts only directly after SELECT or after SELECT DISTINCT / SELECT ALL.
    if (word.isWord("SELECT"))
        return true;
    if (!word.isWord("DISTINCT") && !word.isWord("ALL"))
        return false;
    const auto select = previousSignificant(tokens, *previous);
    return select && tokens.at(*select).isWord("SELECT");
}

// SELECT [DISTINCT] TOP n ... becomes SELECT [DISTINCT] ... LIMIT n.
void moveTopToLimit(Tokens& tokens)
{
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (!tokens.at(i).isWord("TOP") || !opensTopClause(tokens, i))
            continue;
        const auto count = nextSignificant(tokens, i + 1);
        // A TOP not followed by a number is left alone.
        if (!count || tokens.at(*count).kind != SqlTokenKind::Number)
            continue;
        const auto after = nextSignificant(tokens, *count + 1);
        if (after && tokens.at(*after).isWord("PERCENT"))
            throw AppError(QStringLiteral("不支持 SELECT TOP … PERCENT，请写出行数"));
        const QString rows = tokens.at(*count).text;
        // Removes TOP, its count and one blank token after them: "SELECT TOP 5 a FROM t" becomes
        // "SELECT a FROM t", and LIMIT 5 is appended below.
        qsizetype removeEnd = *count + 1;
        if (removeEnd < tokens.size() && tokens.at(removeEnd).kind == SqlTokenKind::Blank)
            ++removeEnd;
        tokens.remove(i, removeEnd - i);

        // After the SELECT's last significant token, so that a trailing comment cannot swallow it.
        qsizetype insertAt = selectEnd(tokens, i);
        // Backs over trailing tokens that are not significant, so "... FROM t -- x" gets "LIMIT 5"
        // before the comment.
        while (insertAt > i && !tokens.at(insertAt - 1).isSignificant())
            --insertAt;
        const Tokens limit = {{SqlTokenKind::Blank, QStringLiteral(" ")},
                              {SqlTokenKind::Word, QStringLiteral("LIMIT")},
                              {SqlTokenKind::Blank, QStringLiteral(" ")},
                              {SqlTokenKind::Number, rows}};
        for (qsizetype k = 0; k < limit.size(); ++k)
            tokens.insert(insertAt + k, limit.at(k));
    }
}

// Tokens that bind looser than &: they end an operand of a concatenation.
bool endsOperand(const SqlToken& token)
{
    // Any token listed here ends an & operand, so "a & b = c" concatenates only a and b.
    static const QSet<QString> symbols = {",", ";", ")", "=", "==", "<", ">", "<=", ">=", "<>", "!="};
    static const QSet<QString> words = {
        "SELECT",  "FROM",   "WHERE",  "AND",    "OR",       "NOT",     "AS",        "ON",
        "JOIN",    "INNER",  "OUTER",  "LEFT",   "RIGHT",    "CROSS",   "GROUP",     "ORDER",
        "BY",      "HAVING", "UNION",  "ALL",    "DISTINCT", "LIKE",    "IS",        "IN",
        "BETWEEN", "SET",    "VALUES", "INTO",   "CASE",     "WHEN",    "THEN",      "ELSE",
        "END",     "ASC",    "DESC",   "LIMIT",  "ESCAPE",   "COLLATE", "INSERT",    "UPDATE",
        "DELETE",  "EXISTS", "GLOB",   "REGEXP", "MATCH",    "EXCEPT",  "INTERSECT", "OFFSET"};
    if (token.kind == SqlTokenKind::Symbol)
        return symbols.contains(token.text);
    return token.kind == SqlTokenKind::Word && words.contains(token.text.toUpper());
}

// For each "(" the index of the ")" closing it, or the end when none does; one pass, refusing
// nesting deeper than the rewriting below (a level per parenthesis) may go.
QList<qsizetype> matchParentheses(const Tokens& tokens)
{
    // Each "(" defaults to tokens.size() when it is never closed.
    QList<qsizetype> closing(tokens.size(), tokens.size());
    QList<qsizetype> open;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (tokens.at(i).isSymbol("(")) {
            // Each level later costs a recursion through render and renderPlain, so nesting is
            // refused beyond DeepestNesting.
            if (open.size() == DeepestNesting)
                throw AppError(QStringLiteral("SQL 语句中的括号嵌套超过 %1 层，无法执行，请简化语句")
                                   .arg(DeepestNesting));
            open.append(i);
        } else if (tokens.at(i).isSymbol(")") && !open.isEmpty()) {
            closing[open.takeLast()] = i;
        }
    }
    return closing;
}

// Renders tokens, rewriting every & chain. Parenthesized groups are rendered on their own.
class ConcatenationWriter
{
public:
    explicit ConcatenationWriter(const Tokens& tokens) : tokens_(tokens), closing_(matchParentheses(tokens))
    {
    }

    QString render(qsizetype begin, qsizetype end) const
    {
        QString out;
        qsizetype segment = begin;
        for (qsizetype i = begin; i < end; ++i) {
            // Parenthesized groups are skipped whole here; renderPlain renders their insides on
            // their own.
            if (tokens_.at(i).isSymbol("(")) {
                i = closing(i, end);
                continue;
            }
            if (endsOperand(tokens_.at(i))) {
                // A token looser than & is copied as is and closes the current segment.
                out += renderSegment(segment, i) + tokens_.at(i).text;
                segment = i + 1;
            }
        }
        return out + renderSegment(segment, end);
    }

private:
    // The index of the parenthesis closing the one at open, or end when it is not closed before.
    qsizetype closing(qsizetype open, qsizetype end) const { return std::min(closing_.at(open), end); }

    QString renderPlain(qsizetype begin, qsizetype end) const
    {
        QString out;
        for (qsizetype i = begin; i < end; ++i) {
            if (!tokens_.at(i).isSymbol("(")) {
                out += tokens_.at(i).text;
                continue;
            }
            const qsizetype close = closing(i, end);
            // The ")" is written only when the group closes inside the range; an unclosed group
            // ends at end.
            out += QLatin1Char('(') + render(i + 1, close) + (close < end ? QStringLiteral(")") : QString());
            i = close;
        }
        return out;
    }

    bool hasSignificant(qsizetype begin, qsizetype end) const
    {
        for (qsizetype i = begin; i < end; ++i) {
            if (tokens_.at(i).isSignificant())
                return true;
        }
        return false;
    }

    // A segment holds no token looser than &, so its & operators (outside parentheses) make one chain.
    QString renderSegment(qsizetype begin, qsizetype end) const
    {
        QList<qsizetype> ampersands;
        for (qsizetype i = begin; i < end; ++i) {
            // Only & outside parentheses belongs to this segment's chain.
            if (tokens_.at(i).isSymbol("("))
                i = closing(i, end);
            else if (tokens_.at(i).isSymbol("&"))
                ampersands.append(i);
        }
        if (ampersands.isEmpty())
            return renderPlain(begin, end);

        qsizetype first = begin;
        // Leading and trailing tokens that are not significant stay outside the generated
        // parentheses.
        while (first < end && !tokens_.at(first).isSignificant())
            ++first;
        qsizetype last = end;
        while (last > first && !tokens_.at(last - 1).isSignificant())
            --last;

        QStringList operands;
        qsizetype operandBegin = first;
        // last acts as a final separator, so the loop also closes the last operand.
        ampersands.append(last);
        for (qsizetype ampersand : ampersands) {
            // A missing operand is not a concatenation this layer understands: leave it to the engine.
            if (!hasSignificant(operandBegin, ampersand))
                return renderPlain(begin, end);
            // COALESCE makes a NULL operand count as empty text instead of making the whole result
            // NULL: "a & b" renders as "(COALESCE(a ,'')||COALESCE( b,''))".
            operands.append(QStringLiteral("COALESCE(") + render(operandBegin, ampersand) +
                            QStringLiteral(",'')"));
            operandBegin = ampersand + 1;
        }
        return renderPlain(begin, first) + QLatin1Char('(') + operands.join(QLatin1String("||")) +
               QLatin1Char(')') + renderPlain(last, end);
    }

    // Only a reference is held, so the writer must not outlive its tokens; toEngineSql uses it
    // within one expression.
    const Tokens& tokens_;
    const QList<qsizetype> closing_;
};

} // namespace

QString toEngineSql(const QString& jetSql)
{
    Tokens tokens = translateTokens(tokenizeSql(jetSql));
    // Runs before the writer, since the writer's parenthesis table depends on the final token
    // positions.
    moveTopToLimit(tokens);
    return ConcatenationWriter(tokens).render(0, tokens.size());
}

} // namespace dorvex::db
