#pragma once

#include <QList>
#include <QString>

namespace dorvex::db {

enum class SqlTokenKind {
    Blank,
    Comment,     // -- to the line's end, or /* ... */
    String,      // '...' with '' inside
    QuotedName,  // "..." or `...`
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

    bool isSymbol(const char* symbol) const
    {
        return kind == SqlTokenKind::Symbol && text == QLatin1String(symbol);
    }
    bool isWord(const char* word) const
    {
        return kind == SqlTokenKind::Word && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool isSignificant() const { return kind != SqlTokenKind::Blank && kind != SqlTokenKind::Comment; }
};

// Splits SQL text into tokens whose texts, joined, give the text back unchanged. An unterminated
// quote or comment runs to the end of the text (the engine reports it).
QList<SqlToken> tokenizeSql(const QString& sql);

} // namespace dorvex::db
