#pragma once

#include "platform/db/Field.h"

#include <vector>

namespace dorvex::db {

class Connection;
class Statement;

// The fields of a prepared SELECT before any row is read: names, origins, kinds and sizes of the
// columns from firstColumn on. jetSql is the text the statement was prepared from.
//
// A column that comes from a table column takes that column's declared kind, also through a view,
// a subquery, a join or a branch of a UNION (the branches' kinds widen to a common one: integer and
// money give money, money and float give float, date and date-time give date-time, text and memo
// give memo). An aggregate takes its own kind: COUNT integer; SUM of integers integer, of money
// money; AVG of money money, of other numbers float; MIN, MAX, FIRST, LAST the kind of what they
// read (a date stays a date). CAST(x AS type) takes the type's; Nz, IIf, Coalesce and IfNull the
// common kind of their values. A column none of this explains stays FieldKind::Unknown, and
// ResultReader gives it the kind of its values.
std::vector<FieldInfo> describeColumns(Connection& connection, const QString& jetSql,
                                       const Statement& statement, int firstColumn);

} // namespace dorvex::db
