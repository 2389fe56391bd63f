/*
 * Checks the SQL lexer and statement splitter with table-driven cases. tokenizeSql must classify
 * each piece of text and report offsets that point back into the input. unquoted must strip the
 * quoting from single tokens. splitSqlStatements must cut a script only at semicolons outside
 * strings, quoted names, brackets and comments. Every prefix of one statement is also fed to both
 * functions, so text that stops partway through a construct must still come back whole.
 */
#include "platform/db/SqlLexer.h"

#include <gtest/gtest.h>

using namespace dorvex::db;

namespace {

// The tokens other than blanks, each as "kind:text".
QStringList describe(const QList<SqlToken>& tokens)
{
    // The names are looked up by the kind's integer value, so their order has to follow
    // SqlTokenKind's declaration; the expected strings in the cases below depend on it.
    static const char* const kinds[] = {"blank", "comment", "string", "quoted", "bracket",
                                        "date",  "word",    "number", "symbol"};
    QStringList described;
    for (const SqlToken& token : tokens) {
        // Blanks are dropped so the expected lists name only meaningful tokens; the offset check
        // in the test below still covers blank tokens.
        if (token.kind != SqlTokenKind::Blank)
            described << QString::fromLatin1(kinds[int(token.kind)]) + u':' + token.text;
    }
    return described;
}

TEST(SqlLexer, KnowsQuotedTextCommentsAndDateLiterals)
{
    const struct
    {
        const char* sql;
        QStringList tokens;
    } cases[] = {
        {"SELECT 'it''s;' FROM T", {"word:SELECT", "string:'it''s;'", "word:FROM", "word:T"}},
        {"-- Tom's rows\nSELECT 1", {"comment:-- Tom's rows", "word:SELECT", "number:1"}},
        {"/* it's; */x", {"comment:/* it's; */", "word:x"}},
        {"\"a \"\" b\" [x']y] `z`",
         {"quoted:\"a \"\" b\"", "bracket:[x']", "word:y", "symbol:]", "quoted:`z`"}},
        // A "#" is a date only outside quotes and comments, and closed on its line.
        {"#2005/03/08# '#1#' [#2#] -- #3#",
         {"date:#2005/03/08#", "string:'#1#'", "bracket:[#2#]", "comment:-- #3#"}},
        {"a#b\n#", {"word:a", "symbol:#", "word:b", "symbol:#"}},
        {"数据集标识<>1.5e3", {"word:数据集标识", "symbol:<>", "number:1.5e3"}},
        // Unterminated: the rest of the text is one token.
        {"x 'open; y", {"word:x", "string:'open; y"}},
        {"x /* open; y", {"word:x", "comment:/* open; y"}},
        {"x \"open; y", {"word:x", "quoted:\"open; y"}},
        {"x [open; y", {"word:x", "bracket:[open; y"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        // Every failure in this iteration is labelled with its input, since all cases share one
        // loop.
        SCOPED_TRACE(c.sql);
        const QList<SqlToken> tokens = tokenizeSql(sql);
        EXPECT_EQ(describe(tokens), c.tokens);
        // Each token's start and text must match the input at that offset. For example, in "x
        // 'open; y" the string token starts at 2 and is 8 characters long.
        for (const SqlToken& token : tokens)
            EXPECT_EQ(sql.mid(token.start, token.text.size()), token.text);
    }
}

TEST(SqlLexer, EveryCutOfAStatementGivesItsTextBack)
{
    // Each prefix ends inside some construct: a string, a name, a comment, a date.
    const QString sql = QStringLiteral("SELECT 'a''b;', \"c\"\"d\", [e;f], #2005/1/1# -- g;\n/* h; */ x;");
    // The length runs up to the full size inclusive, so both the empty text and the complete
    // statement are tried.
    for (qsizetype length = 0; length <= sql.size(); ++length) {
        const QString prefix = sql.left(length);
        QString joined;
        for (const SqlToken& token : tokenizeSql(prefix)) {
            // Tokens must tile the text with no gap or overlap: each starts where the joined text
            // so far ends, so their concatenation rebuilds the prefix exactly.
            EXPECT_EQ(token.start, joined.size()) << prefix.toStdString();
            joined += token.text;
        }
        EXPECT_EQ(joined, prefix);
        // Statements leave out their separating semicolons, so only their offsets are checked, not
        // full coverage of the text.
        for (const SqlStatement& statement : splitSqlStatements(prefix))
            EXPECT_EQ(prefix.mid(statement.start, statement.text.size()), statement.text);
    }
}

TEST(SqlLexer, UnquotedGivesTheValueOrName)
{
    const struct
    {
        const char* sql;
        const char* value;
    } cases[] = {
        {"'it''s'", "it's"},  {"\"a\"\"b\"", "a\"b"}, {"`a`", "a"}, {"[No #1]", "No #1"},
        {"'open''", "open'"}, {"[open", "open"},      {"''", ""},   {"Word", "Word"},
    };
    // Each case must lex to exactly one token. unquoted removes the delimiters and undoubles the
    // quote character, so "'open''" gives open'. For an unterminated token such as "[open", only
    // the opening delimiter is dropped.
    for (const auto& c : cases) {
        const QList<SqlToken> tokens = tokenizeSql(QString::fromUtf8(c.sql));
        // ASSERT leaves the test at once, so first() is never reached on a list of the wrong size.
        ASSERT_EQ(tokens.size(), 1) << c.sql;
        EXPECT_EQ(tokens.first().unquoted(), QString::fromUtf8(c.value)) << c.sql;
    }
}

TEST(SqlLexer, SplitsStatementsAtSemicolonsOutsideQuotesAndComments)
{
    // The scripts spell the marker in lower case too, so matching it must ignore letter case.
    const QString marker = QStringLiteral("/*$PL/SQL*/");
    const struct
    {
        const char* script;
        bool block;
        QStringList statements;
    } cases[] = {
        {"-- Tom's rows\nSELECT 1; SELECT 2", false, {"-- Tom's rows\nSELECT 1", " SELECT 2"}},
        {"/* it's */ SELECT 1; SELECT 2", false, {"/* it's */ SELECT 1", " SELECT 2"}},
        {"SELECT ';', 'a''b;c'; SELECT \"d;e\", [f;g]",
         false,
         {"SELECT ';', 'a''b;c'", " SELECT \"d;e\", [f;g]"}},
        {"-- a;\nSELECT 1 /* b; */ ;", false, {"-- a;\nSELECT 1 /* b; */ "}},
        // An empty statement between two ";" stays; after the last ";" only code makes one.
        {"A;;B;", false, {"A", "", "B"}},
        {"A; -- done\n /* really */", false, {"A"}},
        {"  \n", false, {}},
        // An unterminated quote or comment holds the rest of the script.
        {"SELECT 'open; SELECT 2", false, {"SELECT 'open; SELECT 2"}},
        {"SELECT 1; /* open; SELECT 2", false, {"SELECT 1"}},
        // A marked block ends at its first END ; outside quotes, and only when the marker is asked for.
        {"/*$pl/sql*/ BEGIN X(';'); Y('END;'); END ; Z; /*$PL/SQL*/ BEGIN W; END",
         true,
         {"/*$pl/sql*/ BEGIN X(';'); Y('END;'); END ", " Z", " /*$PL/SQL*/ BEGIN W; END"}},
        {"/*$PL/SQL*/ BEGIN X; END;", false, {"/*$PL/SQL*/ BEGIN X", " END"}},
        {"SELECT 1; /*$PL/SQL*/ BEGIN X;", true, {"SELECT 1", " /*$PL/SQL*/ BEGIN X;"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // Statement texts keep their leading blanks and comments but never the separating
        // semicolon. In "A;;B;" that gives A, an empty text and B, and nothing after the final
        // semicolon.
        QStringList texts;
        // An empty QString means no block marker, so a marked block is then split at its inner
        // semicolons like any other text.
        for (const SqlStatement& statement :
             splitSqlStatements(QString::fromUtf8(c.script), c.block ? marker : QString()))
            texts << statement.text;
        EXPECT_EQ(texts, c.statements);
    }
}

TEST(SqlLexer, StatementCodeLeavesOutTheCommentsAroundIt)
{
    const QString script = QStringLiteral("-- first\n  SELECT /* inner */ 1 -- last\n; /* none */ ;");
    // text is the raw slice between semicolons, while code drops the comments and blanks around it
    // but keeps inner ones. A slice holding only a comment still counts as a statement, which
    // makes two here.
    const QList<SqlStatement> statements = splitSqlStatements(script);
    ASSERT_EQ(statements.size(), 2);
    EXPECT_EQ(statements[0].code, QStringLiteral("SELECT /* inner */ 1"));
    EXPECT_EQ(statements[1].text, QStringLiteral(" /* none */ "));
    EXPECT_EQ(statements[1].code, QString());
}

} // namespace
