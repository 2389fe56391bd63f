/*
 * Adds row facts to an engine failure raised while writing one row. withRowFacts copies the table
 * name and each column's value text into the failure. For a broken CHECK rule it also looks for
 * the rule: it reads the table's CREATE text from sqlite_master and cuts out its CHECK rules with
 * the shared SQL tokenizer. It then matches the rule name the engine reported or, failing that,
 * tests each rule's expression against the row's values in a one-row subquery. Any exception
 * thrown during that lookup is swallowed.
 */
#include "platform/db/RowFailure.h"

#include "platform/db/BracketedName.h"
#include "platform/db/Connection.h"
#include "platform/db/FieldValue.h"
#include "platform/db/SqlLexer.h"

#include <algorithm>
#include <optional>

namespace dorvex::db {

namespace {

// One CHECK rule cut from the CREATE text; names holds every word-like token inside the
// parentheses, keywords and function names included, so it may list more than the columns read.
struct CheckRule
{
    QString name;       // empty for a rule without one
    QString expression; // inside its parentheses
    QStringList names;  // every name the expression reads
};

// The CHECK rules of a CREATE TABLE text, in order.
QList<CheckRule> checkRules(const QString& createSql)
{
    // Blanks and comments are dropped so that CHECK and its "(" are adjacent and CONSTRAINT sits
    // exactly two tokens before CHECK.
    QList<SqlToken> tokens;
    for (const SqlToken& token : tokenizeSql(createSql))
        if (token.isSignificant())
            tokens << token;
    QList<CheckRule> rules;
    for (qsizetype i = 0; i + 1 < tokens.size(); ++i) {
        if (!tokens[i].isWord("CHECK") || !tokens[i + 1].isSymbol("("))
            continue;
        CheckRule rule;
        // Only the form CONSTRAINT name CHECK gives a name: tokens CONSTRAINT, price_ok, CHECK, (
        // give the name price_ok.
        if (i >= 2 && tokens[i - 2].isWord("CONSTRAINT"))
            rule.name = tokens[i - 1].unquoted();
        // The first pass sees the opening "(" at i + 1 and raises depth to 1, so the loop stops at
        // its matching ")".
        int depth = 0;
        qsizetype j = i + 1;
        for (; j < tokens.size(); ++j) {
            if (tokens[j].isSymbol("("))
                ++depth;
            else if (tokens[j].isSymbol(")") && --depth == 0)
                break;
            else if (tokens[j].kind == SqlTokenKind::Word || tokens[j].kind == SqlTokenKind::QuotedName ||
                     tokens[j].kind == SqlTokenKind::BracketName)
                rule.names << tokens[j].unquoted();
        }
        // An unbalanced text stops the scan; the rules already found are kept.
        if (j >= tokens.size())
            break;
        // The source text strictly between the parentheses, as written: CHECK (a > 0) gives "a >
        // 0".
        rule.expression = createSql.mid(tokens[i + 1].end(), tokens[j].start - tokens[i + 1].end());
        rules << rule;
        // Skips the rule's own tokens, so a CHECK word inside an expression is not taken as a new
        // rule.
        i = j;
    }
    return rules;
}

bool reads(const CheckRule& rule, const QString& column)
{
    return std::any_of(rule.names.cbegin(), rule.names.cend(), [&column](const QString& name) {
        return name.compare(column, Qt::CaseInsensitive) == 0;
    });
}

// The rule the row breaks: the one the engine named, else the first whose expression is false
// for the row's values.
std::optional<CheckRule> brokenRule(Connection& connection, const QString& table, const QString& named,
                                    const QList<ColumnValue>& row)
{
    // No matching table means no rules to search, and the failure keeps its engine detail.
    const auto create = connection.prepare(
        QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE"));
    create->bind(1, table);
    if (!create->step())
        return std::nullopt;
    const QList<CheckRule> rules = checkRules(create->text(0));
    // A rule the engine named wins; unnamed rules never match here.
    for (const CheckRule& rule : rules)
        if (!rule.name.isEmpty() && rule.name.compare(named, Qt::CaseInsensitive) == 0)
            return rule;
    // Builds a one-row derived table naming each value after its column, so the expression reads
    // the row's values by name: for columns a and b the test is SELECT (expr) FROM (SELECT ? AS
    // [a],? AS [b]).
    QStringList columns;
    QVariantList params;
    for (const ColumnValue& value : row) {
        columns << QStringLiteral("? AS ") + bracketedName(value.column);
        params << bindableValue(value.value);
    }
    for (const CheckRule& rule : rules) {
        const auto test = connection.prepare(QStringLiteral("SELECT (%1) FROM (SELECT %2)")
                                                 .arg(rule.expression, columns.join(QLatin1Char(','))));
        for (int k = 0; k < params.size(); ++k)
            test->bind(k + 1, params[k]);
        // A NULL result passes the check, so only an integer 0 marks the broken rule; the first
        // such rule is returned.
        if (test->step() && test->storageClass(0) != StorageClass::Null && test->integer(0) == 0)
            return rule;
    }
    return std::nullopt;
}

} // namespace

EngineFailure withRowFacts(EngineFailure failure, Connection& connection, const QString& table,
                           const QList<ColumnValue>& row)
{
    using Kind = EngineFailure::Kind;
    // Only these kinds concern the row being written; others return untouched.
    if (failure.kind != Kind::DuplicateKey && failure.kind != Kind::MissingValue &&
        failure.kind != Kind::RuleBroken)
        return failure;
    failure.table = table;
    for (const ColumnValue& value : row)
        failure.row.append({value.column, valueText(value.value)});
    if (failure.kind == Kind::RuleBroken) {
        // Finding the rule is a courtesy: the failure stands as the engine gave it without it.
        try {
            // failure.detail holds the name the engine reported and is passed as the rule name to
            // look for.
            if (const auto rule = brokenRule(connection, table, failure.detail, row)) {
                for (const ColumnValue& value : row)
                    if (reads(*rule, value.column))
                        failure.columns << value.column;
                // Becomes empty when the rule found has no name.
                failure.detail = rule->name;
            }
        } catch (const std::exception&) {
        }
        // The engine names the table for a rule without a name.
        if (failure.detail.compare(table, Qt::CaseInsensitive) == 0)
            failure.detail.clear();
    }
    return failure;
}

} // namespace dorvex::db
