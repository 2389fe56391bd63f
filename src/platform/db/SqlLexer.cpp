#include "platform/db/SqlLexer.h"

#include <QStringList>
#include <optional>

namespace dorvex::db {

namespace {

// The engine takes every character beyond ASCII as part of a name, as Jet does with Chinese names.
bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c.unicode() >= 0x80;
}

class Tokenizer
{
public:
    explicit Tokenizer(const QString& sql) : sql_(sql) {}

    QList<SqlToken> run()
    {
        while (position_ < sql_.size())
            tokens_.append(next());
        return tokens_;
    }

private:
    QChar at(qsizetype offset) const
    {
        const qsizetype index = position_ + offset;
        return index < sql_.size() ? sql_.at(index) : QChar();
    }

    SqlToken take(SqlTokenKind kind, qsizetype end)
    {
        SqlToken token{kind, sql_.mid(position_, end - position_), position_};
        position_ = end;
        return token;
    }

    // A quoted run that ends at the closing character; a doubled closing character stays inside.
    qsizetype quotedEnd(QChar closing, bool doubling) const
    {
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
        for (qsizetype index = position_ + 1; index < sql_.size() && index - position_ <= 40; ++index) {
            const QChar c = sql_.at(index);
            if (c == QLatin1Char('#'))
                return index + 1;
            if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
                break;
        }
        return -1;
    }

    SqlToken next()
    {
        const QChar c = at(0);
        if (c.isSpace())
            return take(SqlTokenKind::Blank, whileEnd(position_, [](QChar x) { return x.isSpace(); }));
        if (c == QLatin1Char('-') && at(1) == QLatin1Char('-')) {
            const qsizetype end = sql_.indexOf(QLatin1Char('\n'), position_);
            return take(SqlTokenKind::Comment, end < 0 ? sql_.size() : end);
        }
        if (c == QLatin1Char('/') && at(1) == QLatin1Char('*')) {
            const qsizetype end = sql_.indexOf(QLatin1String("*/"), position_ + 2);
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
        if (c.isDigit() || (c == QLatin1Char('.') && at(1).isDigit()))
            return take(SqlTokenKind::Number, numberEnd());
        if (isWordCharacter(c))
            return take(SqlTokenKind::Word, whileEnd(position_, isWordCharacter));
        static const QStringList pairs = {"<>", "<=", ">=", "!=", "==", "||", "<<", ">>"};
        const QString pair = sql_.mid(position_, 2);
        return take(SqlTokenKind::Symbol, position_ + (pairs.contains(pair) ? 2 : 1));
    }

    const QString& sql_;
    qsizetype position_ = 0;
    QList<SqlToken> tokens_;
};

std::optional<qsizetype> nextSignificant(const QList<SqlToken>& tokens, qsizetype from)
{
    for (qsizetype i = from; i < tokens.size(); ++i) {
        if (tokens.at(i).isSignificant())
            return i;
    }
    return std::nullopt;
}

bool opensBlock(const QList<SqlToken>& tokens, qsizetype first, const QString& blockMarker)
{
    if (blockMarker.isEmpty())
        return false;
    while (first < tokens.size() && tokens.at(first).kind == SqlTokenKind::Blank)
        ++first;
    return first < tokens.size() && tokens.at(first).kind == SqlTokenKind::Comment &&
           tokens.at(first).text.compare(blockMarker, Qt::CaseInsensitive) == 0;
}

// The index of the ";" that ends the statement starting at token `first`, or the token count.
qsizetype statementEnd(const QList<SqlToken>& tokens, qsizetype first, const QString& blockMarker)
{
    const bool block = opensBlock(tokens, first, blockMarker);
    for (qsizetype i = first; i < tokens.size(); ++i) {
        if (!block && tokens.at(i).isSymbol(";"))
            return i;
        if (block && tokens.at(i).isWord("END")) {
            const std::optional<qsizetype> after = nextSignificant(tokens, i + 1);
            if (after && tokens.at(*after).isSymbol(";"))
                return *after;
        }
    }
    return tokens.size();
}

SqlStatement statementOf(const QString& script, const QList<SqlToken>& tokens, qsizetype first, qsizetype end)
{
    const auto offset = [&](qsizetype index) {
        return index < tokens.size() ? tokens.at(index).start : script.size();
    };
    SqlStatement statement;
    statement.start = offset(first);
    statement.text = script.mid(statement.start, offset(end) - statement.start);
    qsizetype codeStart = -1;
    qsizetype codeEnd = -1;
    for (qsizetype i = first; i < end; ++i) {
        if (!tokens.at(i).isSignificant())
            continue;
        if (codeStart < 0)
            codeStart = tokens.at(i).start;
        codeEnd = tokens.at(i).end();
    }
    if (codeStart >= 0)
        statement.code = script.mid(codeStart, codeEnd - codeStart);
    return statement;
}

} // namespace

QString SqlToken::unquoted() const
{
    QChar closing;
    switch (kind) {
    case SqlTokenKind::String:
    case SqlTokenKind::QuotedName:
        closing = text.at(0);
        break;
    case SqlTokenKind::BracketName:
        closing = QLatin1Char(']');
        break;
    default:
        return text;
    }
    const bool doubling = kind != SqlTokenKind::BracketName;
    QString value;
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
    const QList<SqlToken> tokens = tokenizeSql(script);
    QList<SqlStatement> statements;
    for (qsizetype first = 0; first < tokens.size();) {
        const qsizetype end = statementEnd(tokens, first, blockMarker);
        SqlStatement statement = statementOf(script, tokens, first, end);
        if (end < tokens.size() || !statement.code.isEmpty())
            statements.append(std::move(statement));
        first = end + 1;
    }
    return statements;
}

} // namespace dorvex::db
