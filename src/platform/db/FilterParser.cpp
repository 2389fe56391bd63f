/*
 * Turns filter text into an unbound FilterNode tree inside a FilterExpression. A Lexer hands out
 * one token per next() call, and a Parser keeps exactly one token of lookahead in token_. The
 * Parser descends from OR chains through AND chains and NOT or parentheses down to single
 * predicates and their operands. Fields stay as names and literals stay as QVariants; resolving
 * them is left to FilterExpression::bind. Every syntax error leaves through Lexer::fail as an
 * AppError with a 1-based character position, and DeepestNesting caps the recursion depth.
 */
#include "platform/db/FilterParser.h"

#include "platform/db/FilterNode.h"
#include "platform/db/JetDateTime.h"
#include "platform/db/NestingLimit.h"
#include "platform/error/AppError.h"

#include <QDateTime>

namespace dorvex::db {

namespace {

// End is also what next() returns once only blanks remain, so the parser never reads past the
// text.
enum class TokenType { End, Name, String, Number, Date, Symbol, Keyword };

struct Token
{
    TokenType type = TokenType::End;
    QString text; // names without brackets, strings without quotes, keywords upper-cased
    // Index of the token's first character after skipped blanks; error messages are built from it.
    qsizetype position = 0;
};

// Characters that may continue a bare field name. Because '.' and '$' are included, "t.Amount"
// reads as one name. A run that starts with a digit goes to number() instead.
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.') || c == QLatin1Char('$');
}

class Lexer
{
public:
    static constexpr qsizetype LongestShownText = 200;

    // Only a reference is kept, so the text must outlive the Lexer; parseFilter keeps its argument
    // alive for the whole parse.
    explicit Lexer(const QString& text) : text_(text) {}

    [[noreturn]] void fail(qsizetype position, const QString& what) const
    {
        // A long text is shown by its beginning: the position says where the fault is.
        const QString shown =
            text_.size() > LongestShownText ? text_.left(LongestShownText) + QStringLiteral("…") : text_;
        // The index is shown 1-based, so a fault at index 0 is reported as character 1.
        throw AppError(QStringLiteral("过滤条件“%1”有误：第 %2 个字符处%3")
                           .arg(shown, QString::number(position + 1), what));
    }

    Token next()
    {
        while (pos_ < text_.size() && text_[pos_].isSpace())
            ++pos_;
        Token token;
        token.position = pos_;
        if (pos_ >= text_.size())
            return token;
        const QChar c = text_[pos_];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
            return quoted(token, c, TokenType::String, QStringLiteral("的字符串没有结束"));
        if (c == QLatin1Char('['))
            return bracketed(token);
        if (c == QLatin1Char('#'))
            return quoted(token, c, TokenType::Date, QStringLiteral("的日期没有结束"));
        // ".5" reads as a number, while a "." followed by anything else starts a name.
        if (c.isDigit() || (c == QLatin1Char('.') && pos_ + 1 < text_.size() && text_[pos_ + 1].isDigit()))
            return number(token);
        if (isNameChar(c))
            return name(token);
        return symbol(token);
    }

private:
    // token.position still points at the opening quote, so an unterminated string or date is
    // reported where it began.
    Token quoted(Token& token, QChar quote, TokenType type, const QString& unterminated)
    {
        ++pos_;
        for (;;) {
            if (pos_ >= text_.size())
                fail(token.position, unterminated);
            if (text_[pos_] == quote) {
                // Only strings treat a doubled quote as one character: 'it''s' gives it's. Inside
                // #...# the first # always closes.
                if (type == TokenType::String && pos_ + 1 < text_.size() && text_[pos_ + 1] == quote) {
                    token.text += quote;
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                token.type = type;
                return token;
            }
            token.text += text_[pos_++];
        }
    }

    Token bracketed(Token& token)
    {
        // Everything up to the first ']' is the name, blanks included, with no escape: "[Order
        // Date]" gives "Order Date".
        const qsizetype close = text_.indexOf(QLatin1Char(']'), pos_);
        if (close < 0)
            fail(token.position, QStringLiteral("的字段名缺少“]”"));
        token.type = TokenType::Name;
        token.text = text_.mid(pos_ + 1, close - pos_ - 1);
        pos_ = close + 1;
        return token;
    }

    Token number(Token& token)
    {
        const qsizetype start = pos_;
        // Digits and dots are taken greedily, so "1.2.3" becomes one token that Parser::number
        // later rejects.
        while (pos_ < text_.size() && (text_[pos_].isDigit() || text_[pos_] == QLatin1Char('.')))
            ++pos_;
        // The exponent is consumed only when a digit follows: "1e5" and "2E-3" are numbers. In
        // "1e" the e stays behind and is caught by the check below.
        if (pos_ < text_.size() && (text_[pos_] == QLatin1Char('e') || text_[pos_] == QLatin1Char('E'))) {
            qsizetype p = pos_ + 1;
            if (p < text_.size() && (text_[p] == QLatin1Char('+') || text_[p] == QLatin1Char('-')))
                ++p;
            if (p < text_.size() && text_[p].isDigit()) {
                pos_ = p;
                while (pos_ < text_.size() && text_[pos_].isDigit())
                    ++pos_;
            }
        }
        // A number running straight into a name character fails, and the message quotes up to and
        // including that character: "12abc" shows "12a".
        if (pos_ < text_.size() && isNameChar(text_[pos_]))
            fail(start, QStringLiteral("的数字“%1”无效").arg(text_.mid(start, pos_ - start + 1)));
        token.type = TokenType::Number;
        token.text = text_.mid(start, pos_ - start);
        return token;
    }

    Token name(Token& token)
    {
        const qsizetype start = pos_;
        while (pos_ < text_.size() && isNameChar(text_[pos_]))
            ++pos_;
        token.text = text_.mid(start, pos_ - start);
        // Keywords match in any case and are stored upper-cased, so "and" and "AND" act alike. Any
        // other word is a field name.
        static const QStringList keywords = {"AND", "OR", "NOT", "LIKE", "IS", "NULL", "TRUE", "FALSE"};
        const QString upper = token.text.toUpper();
        if (keywords.contains(upper)) {
            token.type = TokenType::Keyword;
            token.text = upper;
        } else {
            token.type = TokenType::Name;
        }
        return token;
    }

    Token symbol(Token& token)
    {
        static const QStringList twoChar = {"<>", "<=", ">=", "!="};
        const QString two = text_.mid(pos_, 2);
        token.type = TokenType::Symbol;
        if (twoChar.contains(two)) {
            // "!=" is stored as "<>", so the parser has only one spelling to match.
            token.text = two == QLatin1String("!=") ? QStringLiteral("<>") : two;
            pos_ += 2;
            return token;
        }
        const QChar c = text_[pos_];
        // '-' and '+' serve only as signs of numeric literals; the grammar has no arithmetic.
        if (QStringLiteral("=<>()-+").contains(c)) {
            token.text = c;
            ++pos_;
            return token;
        }
        fail(pos_, QStringLiteral("不能识别“%1”").arg(c));
    }

    const QString& text_;
    qsizetype pos_ = 0;
};

class Parser
{
public:
    // Reads the first token at once, so token_ is valid when parse() starts.
    explicit Parser(const QString& text) : lexer_(text) { advance(); }

    std::unique_ptr<FilterNode> parse()
    {
        auto root = orExpression();
        // Anything left after a complete expression, such as a stray ")", is an error rather than
        // being ignored.
        if (token_.type != TokenType::End)
            lexer_.fail(token_.position, QStringLiteral("多出“%1”").arg(token_.text));
        return root;
    }

private:
    void advance() { token_ = lexer_.next(); }

    bool isKeyword(const char* word) const
    {
        return token_.type == TokenType::Keyword && token_.text == QLatin1String(word);
    }

    bool isSymbol(const char* symbol) const
    {
        return token_.type == TokenType::Symbol && token_.text == QLatin1String(symbol);
    }

    // A chain of terms joined by one operator, as one node; a single term stands for itself.
    template <typename Term>
    std::unique_ptr<FilterNode> chain(FilterOp op, const char* keyword, Term term)
    {
        // term is a member-function pointer. Because chain(Or) calls andExpression, which chains
        // notExpression, AND binds tighter than OR: "a OR b AND c" becomes Or[a, And[b, c]].
        auto first = (this->*term)();
        if (!isKeyword(keyword))
            return first;
        auto node = std::make_unique<FilterNode>();
        node->op = op;
        node->terms.push_back(std::move(first));
        // The chain stays flat: "a AND b AND c" is one And node with three terms.
        while (isKeyword(keyword)) {
            advance();
            node->terms.push_back((this->*term)());
        }
        return node;
    }

    std::unique_ptr<FilterNode> orExpression() { return chain(FilterOp::Or, "OR", &Parser::andExpression); }

    std::unique_ptr<FilterNode> andExpression()
    {
        return chain(FilterOp::And, "AND", &Parser::notExpression);
    }

    std::unique_ptr<FilterNode> notExpression()
    {
        const bool negation = isKeyword("NOT");
        if (!negation && !isSymbol("("))
            return predicate();
        // Each NOT and each parenthesis takes the reading a level down.
        if (++depth_ > DeepestNesting)
            lexer_.fail(token_.position, QStringLiteral("括号或 NOT 嵌套超过 %1 层").arg(DeepestNesting));
        // Consumes the NOT or the "(" that chose this branch.
        advance();
        std::unique_ptr<FilterNode> node;
        if (negation) {
            node = std::make_unique<FilterNode>();
            node->op = FilterOp::Not;
            // Recursing into notExpression rather than predicate lets "NOT NOT a" and "NOT (a OR
            // b)" nest, and each level counts toward depth_.
            node->terms.push_back(notExpression());
        } else {
            // Inside parentheses the reading restarts at the OR level, so any whole expression
            // fits there.
            node = orExpression();
            if (!isSymbol(")"))
                lexer_.fail(token_.position, QStringLiteral("缺少“)”"));
            advance();
        }
        // Restoring depth_ on the way out lets siblings such as "(a) AND (b)" each count from the
        // same level.
        --depth_;
        return node;
    }

    std::unique_ptr<FilterNode> predicate()
    {
        auto node = std::make_unique<FilterNode>();
        node->a = operand();
        // IS accepts only NULL or NOT NULL after it; "a IS 5" fails.
        if (isKeyword("IS")) {
            advance();
            node->op = FilterOp::IsNull;
            if (isKeyword("NOT")) {
                node->negated = true;
                advance();
            }
            if (!isKeyword("NULL"))
                lexer_.fail(token_.position, QStringLiteral("应为“NULL”"));
            advance();
            return node;
        }
        // A NOT after an operand can only begin NOT LIKE; "a NOT = 1" fails with the LIKE message.
        if (isKeyword("NOT") || isKeyword("LIKE")) {
            node->negated = isKeyword("NOT");
            if (node->negated)
                advance();
            if (!isKeyword("LIKE"))
                lexer_.fail(token_.position, QStringLiteral("应为“LIKE”"));
            advance();
            node->op = FilterOp::Like;
            // The position is saved before operand() advances, so the error points at the start of
            // the pattern.
            const qsizetype at = token_.position;
            node->b = operand();
            // The pattern must be a quoted string literal. A field, a number, a date or NULL is
            // refused.
            if (node->b.isField || node->b.literal.typeId() != QMetaType::QString)
                lexer_.fail(at, QStringLiteral("LIKE 后面应为用引号括起的模式"));
            // The pattern is case-folded once here, so each evaluation does not have to fold it
            // again.
            node->pattern = foldAsciiCase(node->b.literal.toString());
            return node;
        }
        node->op = comparison();
        node->b = operand();
        // "= NULL" and "<> NULL" read as IS NULL and IS NOT NULL.
        const bool nullA = !node->a.isField && node->a.literal.isNull();
        const bool nullB = !node->b.isField && node->b.literal.isNull();
        // Only = and <> are rewritten; "a < NULL" stays a comparison. When NULL is written first,
        // the swap moves the other operand into a, so "NULL = x" becomes "x IS NULL".
        if ((nullA || nullB) && (node->op == FilterOp::Equal || node->op == FilterOp::NotEqual)) {
            node->negated = node->op == FilterOp::NotEqual;
            node->op = FilterOp::IsNull;
            if (nullA)
                std::swap(node->a, node->b);
        }
        return node;
    }

    FilterOp comparison()
    {
        // The lexer already delivers "<=" and ">=" as single symbol tokens, so exact text matches
        // are enough.
        static const QList<std::pair<QString, FilterOp>> operators = {
            {"=", FilterOp::Equal},   {"<>", FilterOp::NotEqual},  {"<", FilterOp::Less},
            {">", FilterOp::Greater}, {"<=", FilterOp::LessEqual}, {">=", FilterOp::GreaterEqual}};
        if (token_.type == TokenType::Symbol) {
            for (const auto& [text, op] : operators) {
                if (token_.text == text) {
                    advance();
                    return op;
                }
            }
        }
        lexer_.fail(token_.position, QStringLiteral("应为比较运算符（= <> < > <= >=）、LIKE 或 IS"));
    }

    FilterOperand operand()
    {
        FilterOperand operand;
        // A copy, because the sign case below moves token_ on to the number.
        const Token token = token_;
        switch (token.type) {
        case TokenType::Name:
            operand.isField = true;
            operand.fieldName = token.text;
            break;
        case TokenType::String:
            operand.literal = token.text;
            break;
        case TokenType::Number:
            operand.literal = number(token, false);
            break;
        case TokenType::Date: {
            // As statements read them, so that one literal means the same day in both.
            const auto moment = parseJetDateTime(token.text);
            if (!moment || !moment->isValid())
                lexer_.fail(token.position, QStringLiteral("的日期“#%1#”无效").arg(token.text));
            // A literal with a time becomes a QDateTime and one without a time becomes a QDate:
            // #2005/03/08 10:30# and #2005/03/08# respectively.
            if (moment->hasTime)
                operand.literal = QDateTime(moment->date, QTime(0, 0).addSecs(moment->secondsOfDay));
            else
                operand.literal = moment->date;
            break;
        }
        case TokenType::Symbol:
            // "-5" reads as one literal. The sign is consumed here and the number by the advance
            // at the end. A sign before anything but a number fails.
            if (token.text == QLatin1String("-") || token.text == QLatin1String("+")) {
                advance();
                if (token_.type != TokenType::Number)
                    lexer_.fail(token_.position, QStringLiteral("应为数字"));
                operand.literal = number(token_, token.text == QLatin1String("-"));
                break;
            }
            lexer_.fail(token.position, QStringLiteral("应为字段名或值"));
        case TokenType::Keyword:
            // NULL leaves literal as a default QVariant, which predicate() recognises through
            // isNull().
            if (token.text == QLatin1String("NULL"))
                break;
            if (token.text == QLatin1String("TRUE") || token.text == QLatin1String("FALSE")) {
                operand.literal = token.text == QLatin1String("TRUE");
                break;
            }
            lexer_.fail(token.position, QStringLiteral("应为字段名或值，而不是“%1”").arg(token.text));
        case TokenType::End:
            lexer_.fail(token.position, QStringLiteral("缺少字段名或值"));
        }
        // One shared advance consumes the operand's last token for every case that does not fail.
        advance();
        return operand;
    }

    // The sign is prepended before converting, so "-9223372036854775808" still fits qint64.
    // Integers are tried first, so "42" is a qint64 while "1.5" and "1e3" become double. An
    // integer too large for qint64 falls back to double.
    QVariant number(const Token& token, bool negative)
    {
        bool ok = false;
        const QString text = negative ? QLatin1Char('-') + token.text : token.text;
        const qint64 integer = text.toLongLong(&ok);
        if (ok)
            return integer;
        const double real = text.toDouble(&ok);
        if (!ok)
            lexer_.fail(token.position, QStringLiteral("的数字“%1”无效").arg(token.text));
        return real;
    }

    Lexer lexer_;
    Token token_;
    int depth_ = 0;
};

} // namespace

FilterExpression parseFilter(const QString& text)
{
    // The Parser lives only for this expression; the returned FilterExpression owns the tree.
    return FilterExpression(Parser(text).parse());
}

} // namespace dorvex::db
