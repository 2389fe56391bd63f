// The engine's column metadata names the declared type of a result column only when the column is a
// plain table column (also through views, subqueries and joins) of the first SELECT of a UNION. For
// aggregates, casts and the later branches of a UNION the kind is read from the query text here:
// each expression is prepared on its own over the same FROM clause ("SELECT SUM's argument FROM ..."),
// and views and subqueries are read the same way when a column of theirs is computed. Statements are
// only prepared, never run.
#include "platform/db/ResultColumns.h"

#include "platform/db/Connection.h"
#include "platform/db/SqlLexer.h"
#include "platform/error/AppError.h"

#include <QSet>
#include <algorithm>
#include <map>
#include <optional>

namespace dorvex::db {

namespace {

// Views in views in subqueries: deeper than this is taken for a loop.
constexpr int MaxDepth = 8;

// A result column's kind and size. Unknown means nothing has been learnt yet, and such a type adds
// nothing when types are combined.
struct ColumnType
{
    FieldKind kind = FieldKind::Unknown;
    int size = 0;

    bool known() const { return kind != FieldKind::Unknown; }
};

ColumnType declaredColumnType(const QString& declared)
{
    return {fieldKindFromDeclaredType(declared), fieldSizeFromDeclaredType(declared)};
}

// Orders the numeric kinds from narrowest to widest (Boolean, Integer, Currency, Float) so that
// widening keeps the wider kind; -1 marks kinds that are not numbers.
int numberRank(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Boolean:
        return 0;
    case FieldKind::Integer:
        return 1;
    case FieldKind::Currency:
        return 2;
    case FieldKind::Float:
        return 3;
    default:
        return -1;
    }
}

// The kind two sources of one column share; nothing when they do not go together.
std::optional<ColumnType> widen(ColumnType a, ColumnType b)
{
    // An Unknown side takes the other side as it is, which lets common() start from an empty type.
    if (!a.known())
        return b;
    if (!b.known())
        return a;
    // Equal kinds keep the larger size, so String(10) with String(50) gives String(50).
    const int size = std::max(a.size, b.size);
    if (a.kind == b.kind)
        return ColumnType{a.kind, size};
    const int rankA = numberRank(a.kind);
    const int rankB = numberRank(b.kind);
    // Mixed numeric kinds take the wider kind with no size, so Integer with Currency gives
    // Currency.
    if (rankA >= 0 && rankB >= 0)
        return ColumnType{rankA > rankB ? a.kind : b.kind, 0};
    const auto pair = [&](FieldKind x, FieldKind y) {
        return (a.kind == x && b.kind == y) || (a.kind == y && b.kind == x);
    };
    if (pair(FieldKind::Date, FieldKind::DateTime))
        return ColumnType{FieldKind::DateTime, 0};
    if (pair(FieldKind::String, FieldKind::Memo))
        return ColumnType{FieldKind::Memo, 0};
    // Any other mix, such as Date with String, has no shared kind.
    return std::nullopt;
}

// Unknown parts add nothing; parts that do not go together leave the column to its values.
ColumnType common(const std::vector<ColumnType>& types)
{
    // Starts Unknown, so an empty list or all-Unknown parts give Unknown. The first pair that will
    // not widen makes the whole column Unknown rather than a guess.
    ColumnType result;
    for (const ColumnType& type : types) {
        const auto widened = widen(result, type);
        if (!widened)
            return {};
        result = *widened;
    }
    return result;
}

// --- the text ----------------------------------------------------------------------

// A token of the lexer with the parentheses around it; an opening and its closing parenthesis
// stand outside their own.
struct Token : SqlToken
{
    // For "SUM(a)", SUM and both parentheses have depth 0 and a has depth 1.
    int depth = 0;

    bool isName() const
    {
        return kind == SqlTokenKind::Word || kind == SqlTokenKind::QuotedName ||
               kind == SqlTokenKind::BracketName;
    }
    QString name() const { return unquoted(); }
};

// A run of tokens [begin, end).
struct Span
{
    int begin = 0;
    int end = 0;

    bool isEmpty() const { return end <= begin; }
    int size() const { return end - begin; }
};

class Scan
{
public:
    explicit Scan(const QString& sql) : sql_(sql)
    {
        // A closing parenthesis lowers the depth before it is stored and an opening one raises it
        // after, which gives each pair its outer depth. Stray closings never push the depth below
        // 0.
        int depth = 0;
        for (const SqlToken& token : tokenizeSql(sql)) {
            if (!token.isSignificant())
                continue;
            if (token.isSymbol(")"))
                depth = std::max(depth - 1, 0);
            tokens_.append({token, depth});
            if (token.isSymbol("("))
                ++depth;
        }
    }

    int size() const { return int(tokens_.size()); }
    const Token& operator[](int index) const { return tokens_[index]; }
    QString text(Span span) const
    {
        if (span.isEmpty())
            return QString();
        // Cuts the original text from the first token's start to the last token's end, so spacing
        // and comments between the tokens are kept.
        return sql_.mid(tokens_[span.begin].start, tokens_[span.end - 1].end() - tokens_[span.begin].start);
    }
    // The closing parenthesis of the one at open, or -1.
    int closing(int open) const
    {
        // The first ")" after open at the same depth is its partner, since every token inside the
        // pair sits deeper.
        for (int index = open + 1; index < size(); ++index) {
            if (tokens_[index].depth == tokens_[open].depth && tokens_[index].isSymbol(")"))
                return index;
        }
        return -1;
    }

private:
    QString sql_;
    QList<Token> tokens_;
};

bool isClauseWord(const Token& token)
{
    // Words that end a select list or a FROM clause at the same depth.
    static const char* const words[] = {"WHERE",  "GROUP", "HAVING", "ORDER",    "LIMIT",
                                        "WINDOW", "UNION", "EXCEPT", "INTERSECT"};
    return std::any_of(std::begin(words), std::end(words),
                       [&](const char* word) { return token.isWord(word); });
}

bool isCompoundWord(const Token& token)
{
    return token.isWord("UNION") || token.isWord("EXCEPT") || token.isWord("INTERSECT");
}

// Words that can follow a table name in a FROM clause without being its alias.
bool isJoinWord(const Token& token)
{
    // Without these, "FROM a LEFT JOIN b" would take LEFT as the alias of a.
    static const char* const words[] = {"ON",   "USING", "JOIN",  "INNER",   "LEFT",    "RIGHT",
                                        "FULL", "OUTER", "CROSS", "NATURAL", "INDEXED", "NOT"};
    return isClauseWord(token) || std::any_of(std::begin(words), std::end(words),
                                              [&](const char* word) { return token.isWord(word); });
}

// One SELECT of a (possibly compound) statement.
struct Branch
{
    QList<Span> items;
    // From FROM up to the clause after it; empty without FROM.
    Span from;
};

// One table, view or subquery of a FROM clause.
struct Source
{
    QString name;
    QString alias;
    // A subquery's SELECT; empty for a named source.
    Span subquery;
    // A source this reading does not follow (a parenthesised join).
    bool opaque = false;

    // An alias hides the name: with "FROM Orders o", o matches and Orders does not. The comparison
    // ignores case.
    bool answersTo(const QString& qualifier) const
    {
        return qualifier.compare(alias.isEmpty() ? name : alias, Qt::CaseInsensitive) == 0;
    }
};

// The SELECTs of the statement in span, or nothing for another form (WITH, VALUES, ...).
std::optional<QList<Branch>> parseBranches(const Scan& scan, Span span)
{
    QList<Branch> branches;
    int index = span.begin;
    if (index >= span.end)
        return std::nullopt;
    // Items and clauses are recognised only at the depth of the span's first token, so commas and
    // words inside calls or subqueries are passed over.
    const int depth = scan[index].depth;
    while (index < span.end) {
        // Any branch that does not start with SELECT makes the whole statement another form; this
        // covers WITH and VALUES.
        if (!scan[index].isWord("SELECT"))
            return std::nullopt;
        ++index;
        while (index < span.end && (scan[index].isWord("ALL") || scan[index].isWord("DISTINCT") ||
                                    scan[index].isWord("DISTINCTROW")))
            ++index;
        // TOP is skipped together with the token after it as its count, and a PERCENT after them
        // is skipped too.
        if (index + 1 < span.end && scan[index].isWord("TOP")) {
            index += 2;
            if (index < span.end && scan[index].isWord("PERCENT"))
                ++index;
        }
        Branch branch;
        int itemStart = index;
        for (; index < span.end; ++index) {
            const Token& token = scan[index];
            if (token.depth != depth)
                continue;
            if (token.isSymbol(",")) {
                // Select items split at commas on the statement's own depth, so "SUM(a, b), c"
                // gives two items.
                branch.items.append({itemStart, index});
                itemStart = index + 1;
            } else if (token.isWord("FROM") || isClauseWord(token)) {
                break;
            }
        }
        // The last item runs up to FROM, a clause word or the end. An empty span here comes from a
        // stray comma and later stops expansion of the branch.
        branch.items.append({itemStart, index});
        if (index < span.end && scan[index].isWord("FROM")) {
            const int from = index;
            // FROM runs up to the next clause word at this depth and keeps the FROM word as its
            // first token.
            while (++index < span.end && !(scan[index].depth == depth && isClauseWord(scan[index]))) {
            }
            branch.from = {from, index};
        }
        // WHERE, GROUP BY and the rest of this branch are skipped up to UNION, EXCEPT or
        // INTERSECT. That word and an ALL after it are consumed so the next pass starts at SELECT.
        // For example, "SELECT a FROM t UNION ALL SELECT b FROM u" yields two branches.
        while (index < span.end && !(scan[index].depth == depth && isCompoundWord(scan[index])))
            ++index;
        branches.append(branch);
        if (index < span.end) {
            ++index;
            if (index < span.end && scan[index].isWord("ALL"))
                ++index;
        }
    }
    return branches;
}

QList<Source> parseSources(const Scan& scan, Span from)
{
    QList<Source> sources;
    if (from.isEmpty())
        return sources;
    const int depth = scan[from.begin].depth;
    // Starts after the FROM word itself.
    int index = from.begin + 1;
    while (index < from.end) {
        Source source;
        if (scan[index].isSymbol("(")) {
            // A parenthesis without its partner inside the clause ends the reading; the sources
            // found so far are kept.
            const int close = scan.closing(index);
            if (close < 0 || close >= from.end)
                break;
            // "(SELECT ...)" becomes a subquery over the tokens inside the parentheses. Any other
            // parenthesised part, such as a nested join, is opaque.
            if (scan[index + 1].isWord("SELECT"))
                source.subquery = {index + 1, close};
            else
                source.opaque = true;
            index = close + 1;
        } else if (scan[index].isName()) {
            source.name = scan[index++].name();
            // A dotted name keeps only its last part, so main.Orders is read as Orders.
            while (index + 1 < from.end && scan[index].isSymbol(".") && scan[index + 1].isName()) {
                source.name = scan[index + 1].name();
                index += 2;
            }
        } else {
            source.opaque = true;
        }
        if (index < from.end && scan[index].isWord("AS"))
            ++index;
        // After an optional AS, a name that is not a join or clause word is the alias.
        if (index < from.end && scan[index].isName() && !isJoinWord(scan[index]))
            source.alias = scan[index++].name();
        sources.append(source);
        // ON and USING, up to the next source.
        while (index < from.end) {
            const Token& token = scan[index++];
            // Everything else up to the next comma or JOIN at this depth is skipped; this covers a
            // LEFT before JOIN, ON conditions and USING lists.
            if (token.depth == depth && (token.isSymbol(",") || token.isWord("JOIN")))
                break;
        }
    }
    return sources;
}

// The item without its alias ("SUM(ZJ) AS Total", "SUM(ZJ) Total").
Span withoutAlias(const Scan& scan, Span item)
{
    if (item.size() < 2)
        return item;
    const Token& last = scan[item.end - 1];
    const Token& before = scan[item.end - 2];
    // Only a trailing name on the item's own depth can be an alias. END closes a CASE and is kept.
    if (!last.isName() || last.depth != scan[item.begin].depth || last.isWord("END"))
        return item;
    // "SUM(ZJ) AS Total" loses its last two tokens.
    if (before.isWord("AS"))
        return {item.begin, item.end - 2};
    static const char* const operatorWords[] = {"NOT",  "AND",  "OR",   "IS",   "LIKE", "IN",  "BETWEEN",
                                                "CASE", "WHEN", "THEN", "ELSE", "GLOB", "MOD", "ESCAPE"};
    const bool operatorWord = std::any_of(std::begin(operatorWords), std::end(operatorWords),
                                          [&](const char* word) { return before.isWord(word); });
    // Without AS, the last name is an alias only when it follows a value. "SUM(ZJ) Total" and
    // "Price P" lose the name, while "a AND b" and "x IS NULL" are kept whole.
    const bool valueBefore = before.isSymbol(")") || before.kind == SqlTokenKind::String ||
                             before.kind == SqlTokenKind::Number ||
                             before.kind == SqlTokenKind::DateLiteral || (before.isName() && !operatorWord);
    return valueBefore ? Span{item.begin, item.end - 1} : item;
}

// The parts of a call's argument list, split at its commas.
QList<Span> arguments(const Scan& scan, Span inside)
{
    QList<Span> parts;
    if (inside.isEmpty())
        return parts;
    // Commas count only at the depth of the first argument token, so "IIF(a, f(b, c), d)" gives
    // three parts.
    const int depth = scan[inside.begin].depth;
    int start = inside.begin;
    for (int index = inside.begin; index < inside.end; ++index) {
        if (scan[index].depth == depth && scan[index].isSymbol(",")) {
            parts.append({start, index});
            start = index + 1;
        }
    }
    parts.append({start, inside.end});
    return parts;
}

// --- the kinds ---------------------------------------------------------------------

class KindResolver
{
public:
    explicit KindResolver(Connection& connection) : connection_(connection) {}

    // Kinds of the columns of a prepared statement, from firstColumn on (earlier ones stay Unknown).
    std::vector<ColumnType> resolve(const QString& sql, const Statement& statement, int firstColumn,
                                    int depth)
    {
        // Seeds each column from firstColumn on with the engine's declared type.
        const int count = statement.columnCount();
        std::vector<ColumnType> types(static_cast<std::size_t>(count));
        for (int column = firstColumn; column < count; ++column)
            types[std::size_t(column)] = declaredColumnType(statement.declaredType(column));
        // Beyond MaxDepth only the declared types are returned, which ends the recursion through
        // views and subqueries.
        if (depth > MaxDepth)
            return types;
        const Scan scan(sql);
        const auto branches = parseBranches(scan, {0, scan.size()});
        // A statement that is not a plain SELECT list keeps its declared types.
        if (!branches)
            return types;
        const bool compound = branches->size() > 1;
        const bool allKnown = std::all_of(types.begin() + firstColumn, types.end(),
                                          [](const ColumnType& type) { return type.known(); });
        // A single SELECT whose columns all have declared types needs no reading of the text.
        if (!compound && allKnown)
            return types;

        // The statement's own metadata is that of its first SELECT.
        std::vector<std::vector<ColumnType>> parts(static_cast<std::size_t>(count));
        // The declared types seed the parts and stand for the first branch.
        for (int column = firstColumn; column < count; ++column) {
            if (types[std::size_t(column)].known())
                parts[std::size_t(column)].push_back(types[std::size_t(column)]);
        }
        for (qsizetype b = 0; b < branches->size(); ++b) {
            const Branch& branch = branches->at(b);
            const QList<Source> sources = parseSources(scan, branch.from);
            const auto producers = expand(scan, branch, sources, depth);
            // A branch whose expansion fails, or whose column count differs from the statement's,
            // adds nothing.
            if (!producers || int(producers->size()) != count)
                continue;
            for (int column = firstColumn; column < count; ++column) {
                const auto index = std::size_t(column);
                // Columns with a declared type are already seeded for the first branch, and in a
                // single SELECT they need nothing more.
                if (types[index].known() && (b == 0 || !compound))
                    continue;
                const Producer& producer = (*producers)[index];
                const Context context{scan, branch, sources};
                // Expressions of later branches are probed by preparing them, since the
                // statement's metadata covers only the first branch. For example, "SELECT ID FROM
                // a UNION SELECT Price FROM b", with ID Integer and Price Currency, gives parts
                // Integer and Currency, and the column becomes Currency.
                parts[index].push_back(producer.fromSource
                                           ? producer.type
                                           : expressionType(context, producer.item, depth, b > 0));
            }
        }
        for (int column = firstColumn; column < count; ++column) {
            const auto index = std::size_t(column);
            // A compound statement always recombines its parts, even where the declared type was
            // known. A single SELECT only fills its Unknown columns.
            if (compound || !types[index].known())
                types[index] = common(parts[index]);
        }
        return types;
    }

private:
    struct Context
    {
        const Scan& scan;
        const Branch& branch;
        const QList<Source>& sources;
    };

    // What makes one result column: an expression of the select list, or a column of a source
    // that a * brings in.
    struct Producer
    {
        Span item;
        bool fromSource = false;
        // For a column brought in by *, this is the source column's type. For an expression it
        // stays unset and expressionType supplies it.
        ColumnType type;
    };

    struct Relation
    {
        // Column names and their types in matching positions.
        QStringList names;
        std::vector<ColumnType> types;
    };

    std::unique_ptr<Statement> tryPrepare(const QString& sql)
    {
        try {
            // Only AppError is caught. When a statement does not prepare, the caller falls back to
            // Unknown or to the declared types.
            return connection_.prepare(sql);
        } catch (const AppError&) {
            // A text this reading got wrong: the column keeps the kind of its values.
            return nullptr;
        }
    }

    std::optional<std::vector<Producer>> expand(const Scan& scan, const Branch& branch,
                                                const QList<Source>& sources, int depth)
    {
        std::vector<Producer> producers;
        for (const Span& item : branch.items) {
            // An empty item, as from a doubled comma, makes the branch unreadable.
            if (item.isEmpty())
                return std::nullopt;
            const bool all = item.size() == 1 && scan[item.begin].isSymbol("*");
            const bool qualified = item.size() == 3 && scan[item.begin].isName() &&
                                   scan[item.begin + 1].isSymbol(".") && scan[item.begin + 2].isSymbol("*");
            if (!all && !qualified) {
                producers.push_back({withoutAlias(scan, item), false, {}});
                continue;
            }
            bool matched = false;
            // A bare * takes the columns of every source in order; t.* takes only those of the
            // sources answering to t.
            for (const Source& source : sources) {
                if (qualified && !source.answersTo(scan[item.begin].name()))
                    continue;
                const Relation* columns = relation(scan, source, depth);
                // A source whose columns cannot be read, or a t.* that matches no source, gives
                // nothing for the whole branch, since its columns would no longer line up with the
                // statement's.
                if (!columns)
                    return std::nullopt;
                for (const ColumnType& type : columns->types)
                    producers.push_back({item, true, type});
                matched = true;
            }
            if (!matched)
                return std::nullopt;
        }
        return producers;
    }

    ColumnType expressionType(const Context& context, Span span, int depth, bool probe)
    {
        const Scan& scan = context.scan;
        if (span.isEmpty() || depth > MaxDepth)
            return {};
        // Strips parentheses that wrap the whole span, so "((Price))" is read as Price. The check
        // on the partner keeps "(a)+(b)" intact.
        while (span.size() >= 2 && scan[span.begin].isSymbol("(") &&
               scan.closing(span.begin) == span.end - 1) {
            ++span.begin;
            --span.end;
        }
        if (probe) {
            // Prepares "SELECT <expression> FROM ..." with the branch's FROM clause, which
            // excludes WHERE and later clauses. A known declared type of its one column wins over
            // the text rules below.
            const QString sql = QStringLiteral("SELECT ") + scan.text(span) + QLatin1Char(' ') +
                                scan.text(context.branch.from);
            if (const auto statement = tryPrepare(sql); statement && statement->columnCount() == 1) {
                const ColumnType declared = declaredColumnType(statement->declaredType(0));
                if (declared.known())
                    return declared;
            }
        }
        const Token& first = scan[span.begin];
        // A call is a word followed directly by a parenthesis whose partner ends the span. Its
        // name is upper-cased before the lookup.
        if (span.size() >= 3 && first.kind == SqlTokenKind::Word && scan[span.begin + 1].isSymbol("(") &&
            scan.closing(span.begin + 1) == span.end - 1)
            return callType(context, first.text.toUpper(), {span.begin + 2, span.end - 1}, depth);
        // A bare or qualified column name is looked up among the FROM sources. Any other shape,
        // such as arithmetic or a literal, stays Unknown.
        if (span.size() == 1 && first.isName())
            return sourceColumnType(context, QString(), first.name(), depth);
        if (span.size() == 3 && first.isName() && scan[span.begin + 1].isSymbol(".") &&
            scan[span.begin + 2].isName())
            return sourceColumnType(context, first.name(), scan[span.begin + 2].name(), depth);
        return {};
    }

    ColumnType callType(const Context& context, const QString& function, Span inside, int depth)
    {
        const Scan& scan = context.scan;
        // COUNT is Integer whatever its argument.
        if (function == QLatin1String("COUNT"))
            return {FieldKind::Integer, 0};
        if (function == QLatin1String("CAST")) {
            // CAST(x AS type) takes the kind that declaredColumnType gives for the text after AS
            // on the argument's own depth.
            for (int index = inside.begin; index < inside.end; ++index) {
                if (scan[index].depth == scan[inside.begin].depth && scan[index].isWord("AS"))
                    return declaredColumnType(scan.text({index + 1, inside.end}));
            }
            return {};
        }
        static const QSet<QString> known = {"SUM",  "TOTAL", "AVG", "MIN",      "MAX",   "FIRST",
                                            "LAST", "NZ",    "IIF", "COALESCE", "IFNULL"};
        // Any other function stays Unknown.
        if (!known.contains(function))
            return {};
        QList<Span> parts = arguments(scan, inside);
        // "SUM(DISTINCT x)" is read as SUM(x).
        if (!parts.isEmpty() && parts[0].size() > 1 && scan[parts[0].begin].isWord("DISTINCT"))
            ++parts[0].begin;
        if (function == QLatin1String("IIF")) {
            // IIF needs exactly three arguments. The condition is dropped, and the result is the
            // common kind of the other two.
            if (parts.size() != 3)
                return {};
            parts.removeFirst();
        }
        std::vector<ColumnType> types;
        // Arguments are always probed and go one level deeper. An argument that stays Unknown adds
        // nothing, so Nz(Price, 0) takes Price's kind when the 0 yields no kind.
        for (const Span& part : parts)
            types.push_back(expressionType(context, part, depth + 1, true));
        const ColumnType argument = common(types);
        const FieldKind kind = argument.kind;
        // SUM turns Boolean into Integer and keeps Integer, Currency and Float; anything else
        // stays Unknown.
        if (function == QLatin1String("SUM"))
            return kind == FieldKind::Boolean ? ColumnType{FieldKind::Integer, 0}
                   : numberRank(kind) > 0     ? ColumnType{kind, 0}
                                              : ColumnType{};
        // TOTAL and AVG keep Currency and give Float for the other numeric kinds, Boolean
        // included.
        if (function == QLatin1String("TOTAL") || function == QLatin1String("AVG"))
            return kind == FieldKind::Currency ? ColumnType{kind, 0}
                   : numberRank(kind) >= 0     ? ColumnType{FieldKind::Float, 0}
                                               : ColumnType{};
        // MIN, MAX, FIRST, LAST, NZ, COALESCE and IFNULL take the common kind of their arguments.
        return argument;
    }

    // A column a view or a subquery computes; table columns carry their declared type already.
    ColumnType sourceColumnType(const Context& context, const QString& qualifier, const QString& name,
                                int depth)
    {
        // Without a qualifier every source is searched in FROM order, and the first with a column
        // of that name, ignoring case, wins. Sources whose columns cannot be read are skipped.
        for (const Source& source : context.sources) {
            if (!qualifier.isEmpty() && !source.answersTo(qualifier))
                continue;
            const Relation* columns = relation(context.scan, source, depth);
            if (!columns)
                continue;
            for (qsizetype index = 0; index < columns->names.size(); ++index) {
                if (columns->names[index].compare(name, Qt::CaseInsensitive) == 0)
                    return columns->types[std::size_t(index)];
            }
        }
        return {};
    }

    // The columns of a source, or nullptr when they cannot be read.
    const Relation* relation(const Scan& scan, const Source& source, int depth)
    {
        // Opaque sources give nothing, and so does any source once depth reaches MaxDepth.
        if (source.opaque || depth >= MaxDepth)
            return nullptr;
        // A subquery is resolved one level deeper and cached by its text in subqueries_.
        if (!source.subquery.isEmpty())
            return selectRelation(scan.text(source.subquery), {}, depth + 1, subqueries_);
        // Named sources are cached by their case-folded name, so Orders and ORDERS share one
        // entry.
        const QString key = source.name.toCaseFolded();
        if (const auto found = named_.find(key); found != named_.end())
            return &found->second;
        QList<FieldDefinition> definitions;
        try {
            // A name that fieldDefinitions cannot describe gives nothing and is not cached, so it
            // is asked for again on the next lookup.
            definitions = connection_.fieldDefinitions(source.name);
        } catch (const AppError&) {
            return nullptr;
        }
        QStringList names;
        for (const FieldDefinition& definition : std::as_const(definitions))
            names << definition.name;
        const QString select = viewSelect(source.name);
        // A view takes its column names from fieldDefinitions and its kinds from resolving its own
        // SELECT, and the result is cached under the view's name.
        if (!select.isEmpty())
            return selectRelation(select, names, depth + 1, named_, key);
        Relation table;
        table.names = names;
        for (const FieldDefinition& definition : std::as_const(definitions))
            table.types.push_back({definition.kind, definition.size});
        return &named_.insert_or_assign(key, std::move(table)).first->second;
    }

    const Relation* selectRelation(const QString& select, const QStringList& names, int depth,
                                   std::map<QString, Relation>& cache, QString key = QString())
    {
        // Without a key, the select text itself is the key.
        if (key.isEmpty())
            key = select;
        if (const auto found = cache.find(key); found != cache.end())
            return &found->second;
        const auto statement = tryPrepare(select);
        // A SELECT that does not prepare is not cached.
        if (!statement)
            return nullptr;
        Relation result;
        // Resolves every column from 0, so recursion through nested views and subqueries passes
        // through resolve again.
        result.types = resolve(select, *statement, 0, depth);
        for (int column = 0; column < statement->columnCount(); ++column) {
            // Given names win by position; past their end, the engine's column name is used.
            const QString name = names.value(column, statement->columnName(column));
            // The engine names an unaliased "q.col" after all of it.
            result.names << name.mid(name.lastIndexOf(QLatin1Char('.')) + 1);
        }
        return &cache.insert_or_assign(key, std::move(result)).first->second;
    }

    // The SELECT of a view; empty for a table.
    QString viewSelect(const QString& name)
    {
        // Looks the name up among the views in sqlite_master, ignoring case. No row means the
        // source is a table.
        std::unique_ptr<Statement> statement = tryPrepare(
            QStringLiteral("SELECT sql FROM sqlite_master WHERE type='view' AND name=? COLLATE NOCASE"));
        if (!statement)
            return QString();
        statement->bind(1, name);
        if (!statement->step())
            return QString();
        const QString create = statement->text(0);
        const Scan scan(create);
        // The SELECT starts after the first AS outside any parentheses, so "CREATE VIEW v(a, b) AS
        // SELECT ..." gives "SELECT ...". An AS at the very end gives empty text.
        for (int index = 0; index < scan.size(); ++index) {
            if (scan[index].depth == 0 && scan[index].isWord("AS"))
                return create.mid(index + 1 < scan.size() ? scan[index + 1].start : create.size());
        }
        return QString();
    }

    Connection& connection_;
    // By name and by text; a map, so that what was handed out stays where it is.
    std::map<QString, Relation> named_;
    std::map<QString, Relation> subqueries_;
};

} // namespace

std::vector<FieldInfo> describeColumns(Connection& connection, const QString& jetSql,
                                       const Statement& statement, int firstColumn)
{
    // Uses one resolver per call, so its caches of tables, views and subqueries last only for this
    // description.
    const std::vector<ColumnType> types = KindResolver(connection).resolve(jetSql, statement, firstColumn, 0);
    std::vector<FieldInfo> fields;
    for (int column = firstColumn; column < statement.columnCount(); ++column) {
        FieldInfo info;
        // The name and origin come from the engine's statement. The kind and size come from the
        // resolved types, indexed by the absolute column number.
        info.name = statement.columnName(column);
        info.kind = types[std::size_t(column)].kind;
        info.size = types[std::size_t(column)].size;
        info.originTable = statement.originTable(column);
        info.originColumn = statement.originColumn(column);
        fields.push_back(std::move(info));
    }
    return fields;
}

} // namespace dorvex::db
