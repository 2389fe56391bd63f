#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace dorvex::db {

struct FilterNode;
class Field;
class RowView;

// A parsed filter text. bind() resolves its field names against the fields of an open
// data set and converts its literals to the fields' kinds; matches() then evaluates a
// row in memory. Comparisons with NULL are unknown, and a row passes only when the
// whole expression is true.
//
// Text compares as the engine's statements compare it: =, <>, <, > by the stored bytes, so
// case matters ('abc' <> 'ABC'); LIKE ignores the case of the ASCII letters A-Z and of no
// other character.
class FilterExpression
{
public:
    explicit FilterExpression(std::unique_ptr<FilterNode> root);
    ~FilterExpression();
    FilterExpression(FilterExpression&&) noexcept;
    FilterExpression& operator=(FilterExpression&&) noexcept;

    // The field names the text mentions, as written.
    QStringList fieldNames() const;
    // Throws AppError for a field the data set lacks or a literal that does not fit its field.
    void bind(const std::vector<std::unique_ptr<Field>>& fields);
    bool matches(const RowView& row) const;

private:
    std::unique_ptr<FilterNode> root_;
};

} // namespace dorvex::db
