/*
 * Evaluates a parsed filter tree against rows using SQL's three-valued logic. bind() must run with
 * the data set's fields before matches(). It resolves each field operand to an index and kind,
 * ignoring case, and encodes each literal once in the storage form of the field it is compared
 * with. matches() then walks the tree over raw row cells through compareCells, never building
 * QVariants. A comparison involving NULL is Unknown, And, Or and Not propagate Unknown, and only
 * True selects a row. fieldNames lists the field names the expression refers to.
 */
#include "platform/db/FilterExpression.h"

#include "platform/db/Field.h"
#include "platform/db/FilterNode.h"
#include "platform/db/RowTable.h"
#include "platform/error/AppError.h"

#include <cmath>

namespace dorvex::db {

namespace {

// Unknown stands for a comparison involving NULL.
enum class Truth { False, True, Unknown };

Truth truthOf(bool value)
{
    return value ? Truth::True : Truth::False;
}

bool isNumericForComparison(FieldKind kind)
{
    return kind == FieldKind::Integer || kind == FieldKind::Float || kind == FieldKind::Currency;
}

// The literal as the field it is compared with would store it.
QVariant literalFor(const FilterOperand& literal, const Field& field)
{
    // Numeric fields take the literal as a number, so "3" compares alike against Integer, Float
    // and Currency columns. Whole values below 9e15, where a double is still exact, become qint64
    // and encode as integer cells like stored whole numbers.
    if (isNumericForComparison(field.kind())) {
        const auto number = convertValue(literal.literal, FieldKind::Float);
        if (number && !number->isNull()) {
            const double value = number->toDouble();
            if (std::trunc(value) == value && std::fabs(value) < 9e15)
                return QVariant(qint64(value));
            return *number;
        }
    }
    const auto value = convertValue(literal.literal, field.kind());
    // A non-null literal that converts to NULL is refused like one that does not convert at all,
    // e.g. blank text against a Date field.
    if (!value || (value->isNull() && !literal.literal.isNull()))
        throw AppError(QStringLiteral("过滤条件有误：“%1”不能与字段“%2”比较")
                           .arg(valueText(literal.literal), field.name()));
    return *value;
}

void bindOperand(FilterOperand& operand, const std::vector<std::unique_ptr<Field>>& fields)
{
    if (!operand.isField)
        return;
    for (const auto& field : fields) {
        // Names are matched ignoring case, and the first matching field wins.
        if (field->name().compare(operand.fieldName, Qt::CaseInsensitive) == 0) {
            operand.fieldIndex = field->index();
            operand.kind = field->kind();
            return;
        }
    }
    // An unknown name fails at bind time, not for each row.
    throw AppError(QStringLiteral("过滤条件有误：没有字段“%1”").arg(operand.fieldName));
}

void encodeLiteral(FilterOperand& literal, const FilterOperand& other,
                   const std::vector<std::unique_ptr<Field>>& fields)
{
    if (literal.isField)
        return;
    // A literal opposite a field takes that field's form. Two literals compare in their natural
    // form as Unknown kind.
    if (other.isField) {
        const Field& field = *fields[std::size_t(other.fieldIndex)];
        literal.encoded = std::make_unique<EncodedValue>(literalFor(literal, field), field.kind());
    } else {
        literal.encoded = std::make_unique<EncodedValue>(literal.literal, FieldKind::Unknown);
    }
}

void bindNode(FilterNode& node, const std::vector<std::unique_ptr<Field>>& fields)
{
    switch (node.op) {
    case FilterOp::And:
    case FilterOp::Or:
    case FilterOp::Not:
        for (const auto& term : node.terms)
            bindNode(*term, fields);
        return;
    case FilterOp::IsNull:
        bindOperand(node.a, fields);
        // IsNull and Like have one operand. Passing it as its own partner encodes a literal there
        // as Unknown kind.
        encodeLiteral(node.a, node.a, fields);
        return;
    case FilterOp::Like:
        bindOperand(node.a, fields);
        encodeLiteral(node.a, node.a, fields);
        return;
    default:
        // Both operands are bound before encoding, because encodeLiteral reads the partner's
        // fieldIndex.
        bindOperand(node.a, fields);
        bindOperand(node.b, fields);
        encodeLiteral(node.a, node.b, fields);
        encodeLiteral(node.b, node.a, fields);
    }
}

Cell operandCell(const FilterOperand& operand, const RowView& row)
{
    // The encoded cell exists only after bind().
    return operand.isField ? row.field(operand.fieldIndex) : operand.encoded->cell();
}

bool isAnyRun(QChar c)
{
    return c == QLatin1Char('*') || c == QLatin1Char('%');
}

bool isAnyOne(QChar c)
{
    return c == QLatin1Char('_') || c == QLatin1Char('?');
}

// Wildcard match with backtracking over the last run wildcard.
bool likeMatches(const QString& text, const QString& pattern)
{
    // "a%c" against "abc": a matches, % records its position, b fails against c, and the run then
    // absorbs b, so c matches and the result is true.
    qsizetype t = 0, p = 0, starP = -1, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && isAnyRun(pattern[p])) {
            starP = p++;
            starT = t;
        } else if (p < pattern.size() && (isAnyOne(pattern[p]) || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (starP >= 0) {
            // Backtracks: the last run wildcard absorbs one more text character and matching
            // resumes after it.
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    // Trailing run wildcards match empty text, so "ab%" accepts "ab".
    while (p < pattern.size() && isAnyRun(pattern[p]))
        ++p;
    return p == pattern.size();
}

Truth evaluate(const FilterNode& node, const RowView& row)
{
    switch (node.op) {
    case FilterOp::And:
    case FilterOp::Or: {
        // The first term that decides the chain ends it; otherwise unknown beats the other value.
        const Truth decisive = node.op == FilterOp::And ? Truth::False : Truth::True;
        Truth result = node.op == FilterOp::And ? Truth::True : Truth::False;
        for (const auto& term : node.terms) {
            const Truth value = evaluate(*term, row);
            if (value == decisive)
                return decisive;
            if (value == Truth::Unknown)
                result = Truth::Unknown;
        }
        return result;
    }
    case FilterOp::Not: {
        const Truth inner = evaluate(*node.terms.front(), row);
        // NOT Unknown stays Unknown, so NOT (x = 1) also skips rows where x is NULL.
        return inner == Truth::Unknown ? inner : truthOf(inner == Truth::False);
    }
    case FilterOp::IsNull:
        // Never Unknown; negated turns the test into IS NOT NULL.
        return truthOf(operandCell(node.a, row).isNull() != node.negated);
    case FilterOp::Like: {
        const Cell cell = operandCell(node.a, row);
        if (cell.isNull())
            return Truth::Unknown;
        // Numbers are matched through their cell text, and the text is case-folded by
        // foldAsciiCase before matching. NULL is Unknown, so NOT LIKE does not select NULL either.
        return truthOf(likeMatches(foldAsciiCase(cellText(cell)), node.pattern) != node.negated);
    }
    default:
        break;
    }
    const Cell a = operandCell(node.a, row);
    const Cell b = operandCell(node.b, row);
    // Either side NULL gives Unknown, so "x <> 1" skips rows where x is NULL.
    if (a.isNull() || b.isNull())
        return Truth::Unknown;
    const int order = compareCells(a, b);
    switch (node.op) {
    case FilterOp::Equal:
        return truthOf(order == 0);
    case FilterOp::NotEqual:
        return truthOf(order != 0);
    case FilterOp::Less:
        return truthOf(order < 0);
    case FilterOp::Greater:
        return truthOf(order > 0);
    case FilterOp::LessEqual:
        return truthOf(order <= 0);
    // Any operator not listed above is taken as greater-or-equal.
    default:
        return truthOf(order >= 0);
    }
}

void collectNames(const FilterNode& node, QStringList& names)
{
    for (const FilterOperand* operand : {&node.a, &node.b}) {
        // Duplicates are dropped only when the text is exactly equal, although bind() compares
        // names ignoring case.
        if (operand->isField && !names.contains(operand->fieldName))
            names << operand->fieldName;
    }
    for (const auto& term : node.terms)
        collectNames(*term, names);
}

} // namespace

FilterExpression::FilterExpression(std::unique_ptr<FilterNode> root) : root_(std::move(root)) {}
FilterExpression::~FilterExpression() = default;
FilterExpression::FilterExpression(FilterExpression&&) noexcept = default;
FilterExpression& FilterExpression::operator=(FilterExpression&&) noexcept = default;

QStringList FilterExpression::fieldNames() const
{
    QStringList names;
    collectNames(*root_, names);
    return names;
}

void FilterExpression::bind(const std::vector<std::unique_ptr<Field>>& fields)
{
    bindNode(*root_, fields);
}

bool FilterExpression::matches(const RowView& row) const
{
    // Unknown counts as no match, as in a SQL WHERE clause.
    return evaluate(*root_, row) == Truth::True;
}

} // namespace dorvex::db
