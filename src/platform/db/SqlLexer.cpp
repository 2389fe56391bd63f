/*
 * Lexes SQL text into tokens that cover it contiguously, blanks and comments included, and splits
 * scripts into statements. Tokenizer moves position_ one token at a time through next, which picks
 * the kind from the first characters. tokenizeSql copies each token's text, while
 * splitSqlStatements streams bare spans into StatementCollector. The collector ends a statement at
 * each ";", except in a statement whose first non-blank token is the block marker comment; there
 * only a ";" right after END ends it.
 */
#include "platform/db/SqlLexer.h"

#include <QStringList>

namespace dorvex::db {

namespace {

// The engine takes every character beyond ASCII as part of a name, as Jet does with Chinese names.
bool isWordCharacter(QChar c)
{
    // isLetterOrNumber covers most letters already; the last test also takes non-ASCII punctuation
    // and symbols into the word.
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c.unicode() >= 0x80;
}

class Tokenizer
{
public:
    explicit Tokenizer(const QString& sql) : sql_(sql) {}

    QList<SqlToken> run()
    {
        QList<SqlToken> tokens;
        while (!atEnd()) {
            const SqlSpan span = nextSpan();
            tokens.append(SqlToken{span.kind, sql_.mid(span.start, span.end - span.start), span.start});
        }
        return tokens;
    }

    bool atEnd() const { return position_ >= sql_.size(); }

    // The next token's kind and place, without copying its text.
    SqlSpan nextSpan()
    {
        const qsizetype start = position_;
        const auto [kind, end] = next();
        position_ = end;
        return {kind, start, end};
    }

private:
    QChar at(qsizetype offset) const
    {
        // Reads past the end give a null QChar, so lookahead such as at(1) never matches at the
        // end.
        const qsizetype index = position_ + offset;
        return index < sql_.size() ? sql_.at(index) : QChar();
    }

    struct Taken
    {
        SqlTokenKind kind;
        qsizetype end;
    };

    Taken take(SqlTokenKind kind, qsizetype end) const { return {kind, end}; }

    // A quoted run that ends at the closing character; a doubled closing character stays inside.
    qsizetype quotedEnd(QChar closing, bool doubling) const
    {
        // Starts after the opening character; an unclosed run reaches the end of the text. In
        // 'it''s' the doubled quote is skipped, while brackets never double, so [a]]b] ends at the
        // first "]".
        qsizetype index = position_ + 1;
        while (index < sql_.size()) {
            if (sql_.at(index) == closing) {
                if (doubling && index + 1 < sql_.size() && sql_.at(index + 1) == closing) {
                    index += 2;
                    continue;
                }
                return index + 1;
            }
            ++index;
        }
        return sql_.size();
    }

    qsizetype whileEnd(qsizetype index, bool (*keep)(QChar)) const
    {
        while (index < sql_.size() && keep(sql_.at(index)))
            ++index;
        return index;
    }

    // Digits, an optional fraction, then an exponent only when a digit follows it: "1.5e+3" is one
    // number, while "1e" gives "1" and leaves "e" for a word.
    qsizetype numberEnd() const
    {
        auto isDigit = [](QChar c) { return c.isDigit(); };
        qsizetype index = whileEnd(position_, isDigit);
        if (index < sql_.size() && sql_.at(index) == QLatin1Char('.'))
            index = whileEnd(index + 1, isDigit);
        if (index < sql_.size() &&
            (sql_.at(index) == QLatin1Char('e') || sql_.at(index) == QLatin1Char('E'))) {
            qsizetype exponent = index + 1;
            if (exponent < sql_.size() &&
                (sql_.at(exponent) == QLatin1Char('+') || sql_.at(exponent) == QLatin1Char('-')))
                ++exponent;
            if (exponent < sql_.size() && sql_.at(exponent).isDigit())
                index = whileEnd(exponent, isDigit);
        }
        return index;
    }

    // A date literal closes on the same line, within a date's length.
    qsizetype dateLiteralEnd() const
    {
        // Gives up after 40 characters or at a line break; -1 makes the "#" a one-character
        // symbol.
        for (qsizetype index = position_ + 1; index < sql_.size() && index - position_ <= 40; ++index) {
            const QChar c = sql_.at(index);
            if (c == QLatin1Char('#'))
                return index + 1;
            if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
                break;
        }
        return -1;
    }

    Taken next() const
    {
        const QChar c = at(0);
        if (c.isSpace())
            return take(SqlTokenKind::Blank, whileEnd(position_, [](QChar x) { return x.isSpace(); }));
        if (c == QLatin1Char('-') && at(1) == QLatin1Char('-')) {
            // The comment stops before the newline, which then starts a blank.
            const qsizetype end = sql_.indexOf(QLatin1Char('\n'), position_);
            return take(SqlTokenKind::Comment, end < 0 ? sql_.size() : end);
        }
        if (c == QLatin1Char('/') && at(1) == QLatin1Char('*')) {
            const qsizetype end = sql_.indexOf(QLatin1String("*/"), position_ + 2);
            // An unclosed block comment runs to the end of the text.
            return take(SqlTokenKind::Comment, end < 0 ? sql_.size() : end + 2);
        }
        if (c == QLatin1Char('\''))
            return take(SqlTokenKind::String, quotedEnd(c, true));
        if (c == QLatin1Char('"') || c == QLatin1Char('`'))
            return take(SqlTokenKind::QuotedName, quotedEnd(c, true));
        if (c == QLatin1Char('['))
            return take(SqlTokenKind::BracketName, quotedEnd(QLatin1Char(']'), false));
        if (c == QLatin1Char('#')) {
            const qsizetype end = dateLiteralEnd();
            return take(end < 0 ? SqlTokenKind::Symbol : SqlTokenKind::DateLiteral,
                        end < 0 ? position_ + 1 : end);
        }
        // ".5" starts a number; a lone "." is a symbol.
        if (c.isDigit() || (c == QLatin1Char('.') && at(1).isDigit()))
            return take(SqlTokenKind::Number, numberEnd());
        if (isWordCharacter(c))
            return take(SqlTokenKind::Word, whileEnd(position_, isWordCharacter));
        // Only these two-character operators are joined; any other character is a symbol of its
        // own.
        static const QStringList pairs = {"<>", "<=", ">=", "!=", "==", "||", "<<", ">>"};
        const QStringView pair = QStringView(sql_).mid(position_, 2);
        return take(SqlTokenKind::Symbol, position_ + (pairs.contains(pair) ? 2 : 1));
    }

    // Held by reference, so the text must outlive the tokenizer, as it does in both callers.
    const QString& sql_;
    qsizetype position_ = 0;
};

bool isBlockMarker(const QString& script, const SqlSpan& span, const QString& blockMarker)
{
    // The whole comment text, markers included, must equal blockMarker, ignoring case.
    return !blockMarker.isEmpty() && span.kind == SqlTokenKind::Comment &&
           QStringView(script).mid(span.start, span.end - span.start).compare(blockMarker, Qt::CaseInsensitive) == 0;
}

bool spanIs(const QString& script, const SqlSpan& span, SqlTokenKind kind, QLatin1StringView text)
{
    return span.kind == kind &&
           QStringView(script).mid(span.start, span.end - span.start).compare(text, Qt::CaseInsensitive) == 0;
}

// Collects the statements of a script while its tokens stream past, so that splitting takes one
// pass and no token list, however long the script.
class StatementCollector
{
public:
    StatementCollector(const QString& script, const QString& blockMarker)
        : script_(script), blockMarker_(blockMarker)
    {
    }

    void take(const SqlSpan& span)
    {
        const bool significant = span.kind != SqlTokenKind::Blank && span.kind != SqlTokenKind::Comment;
        // Block mode is decided once per statement by its first non-blank token, which may be a
        // comment.
        if (!seenFirst_ && span.kind != SqlTokenKind::Blank) {
            seenFirst_ = true;
            block_ = isBlockMarker(script_, span, blockMarker_);
        }
        if (!significant)
            return;
        const bool semicolon = spanIs(script_, span, SqlTokenKind::Symbol, QLatin1StringView(";"));
        // In block mode "BEGIN x; y; END;" ends only at the last ";".
        const bool ends = block_ ? endPending_ && semicolon : semicolon;
        if (ends) {
            // The statement text leaves out the ";"; the next one starts right after it, so
            // comments that follow belong to the next statement.
            finish(span.start);
            start_ = span.end;
            return;
        }
        // Set on every significant token, so any token between END and ";" cancels the pending
        // end.
        if (block_)
            endPending_ = spanIs(script_, span, SqlTokenKind::Word, QLatin1StringView("END"));
        if (codeStart_ < 0)
            codeStart_ = span.start;
        codeEnd_ = span.end;
    }

    // After the last ";" only code makes a statement.
    QList<SqlStatement> result()
    {
        // Blanks and comments after the last ";" make no statement, though an empty one between
        // two ";" still does, with empty code.
        if (codeStart_ >= 0)
            finish(script_.size());
        return std::move(statements_);
    }

private:
    void finish(qsizetype end)
    {
        SqlStatement statement;
        statement.start = start_;
        statement.text = script_.mid(start_, end - start_);
        if (codeStart_ >= 0)
            statement.code = script_.mid(codeStart_, codeEnd_ - codeStart_);
        statements_.append(std::move(statement));
        codeStart_ = codeEnd_ = -1;
        // Cleared so the next statement decides block mode afresh.
        seenFirst_ = block_ = endPending_ = false;
    }

    const QString& script_;
    const QString& blockMarker_;
    QList<SqlStatement> statements_;
    qsizetype start_ = 0;
    qsizetype codeStart_ = -1;
    qsizetype codeEnd_ = -1;
    bool seenFirst_ = false;
    bool block_ = false;
    bool endPending_ = false;
};

} // namespace

QString SqlToken::unquoted() const
{
    QChar closing;
    switch (kind) {
    case SqlTokenKind::String:
    case SqlTokenKind::QuotedName:
        // For strings and quoted names the opening character is also the closing one.
        closing = text.at(0);
        break;
    case SqlTokenKind::BracketName:
        closing = QLatin1Char(']');
        break;
    default:
        // Other kinds come back as their text unchanged.
        return text;
    }
    const bool doubling = kind != SqlTokenKind::BracketName;
    QString value;
    // Starts after the opening character and stops at the first unpaired closing one: "a""b" gives
    // a"b; a text without one gives the rest.
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (text.at(i) != closing) {
            value += text.at(i);
        } else if (doubling && i + 1 < text.size() && text.at(i + 1) == closing) {
            value += closing;
            ++i;
        } else {
            break;
        }
    }
    return value;
}

QList<SqlToken> tokenizeSql(const QString& sql)
{
    return Tokenizer(sql).run();
}

QList<SqlStatement> splitSqlStatements(const QString& script, const QString& blockMarker)
{
    Tokenizer tokenizer(script);
    StatementCollector collector(script, blockMarker);
    // Spans go to the collector one at a time, so no token list is built.
    while (!tokenizer.atEnd())
        collector.take(tokenizer.nextSpan());
    return collector.result();
}

} // namespace dorvex::db
