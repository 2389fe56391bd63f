#pragma once

#include <QList>
#include <QString>

namespace dorvex::db {

// The one reader of SQL text: everything that must not look inside quoted text or comments
// (the dialect pass, the SELECT analysis, the script and seed splitters) reads through it.

enum class SqlTokenKind {
    Blank,
    Comment,     // -- to the line's end, or /* ... */
    String,      // '...' with '' inside
    QuotedName,  // "..." or `...`, the closing quote doubled inside
    BracketName, // [...]
    DateLiteral, // #...# on one line
    Word,        // names and keywords
    Number,
    Symbol // operators and punctuation, one or two characters
};

struct SqlToken
{
    SqlTokenKind kind;
    QString text;
    // Offset of the token in the text it was read from; -1 for a token a rewrite made up.
    qsizetype start = -1;

    qsizetype end() const { return start + text.size(); }
    bool isSymbol(const char* symbol) const
    {
        return kind == SqlTokenKind::Symbol && text == QLatin1String(symbol);
    }
    bool isWord(const char* word) const
    {
        return kind == SqlTokenKind::Word && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool isSignificant() const { return kind != SqlTokenKind::Blank && kind != SqlTokenKind::Comment; }

    // The value of a string or the name of a quoted or bracketed name, without its quotes and with
    // doubled quotes made single; the text itself for any other token. An unclosed quote keeps
    // everything after its opening.
    QString unquoted() const;
};

} // namespace dorvex::db

Q_DECLARE_TYPEINFO(dorvex::db::SqlToken, Q_RELOCATABLE_TYPE);

namespace dorvex::db {

// A token's kind and place in the text it was read from.
struct SqlSpan
{
    SqlTokenKind kind;
    qsizetype start;
    qsizetype end;
};

// Splits SQL text into tokens whose texts, joined, give the text back unchanged. An unterminated
// quote or comment runs to the end of the text as one token (the engine reports it).
QList<SqlToken> tokenizeSql(const QString& sql);

// One statement of a script.
struct SqlStatement
{
    // As written, from just after the previous ";" up to (not including) its own.
    QString text;
    // Offset of text in the script.
    qsizetype start = 0;
    // From its first token that is neither blank nor comment to its last; empty when it has none.
    QString code;
};

} // namespace dorvex::db

Q_DECLARE_TYPEINFO(dorvex::db::SqlStatement, Q_RELOCATABLE_TYPE);

namespace dorvex::db {

// The statements of a script: each ";" outside strings, quoted names and comments ends one. After
// the last ";" only code makes a statement, so a closing comment is not one. A statement that opens
// with the comment `blockMarker` (compared without regard to case) holds ";"s of its own and ends
// at its first "END ;", as a trigger body needs; without END it runs to the end of the script.
QList<SqlStatement> splitSqlStatements(const QString& script, const QString& blockMarker = QString());

} // namespace dorvex::db
