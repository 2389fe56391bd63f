/*
 * Maps a declared SQL column type, as the engine reports it for a result column, to a FieldKind
 * and a size. fieldKindFromDeclaredType strips any size, upper-cases the name and collapses inner
 * blanks. It then settles TEXT by whether a size was given and looks the name up in a fixed table.
 * Names the table lacks fall back to substring rules. fieldSizeFromDeclaredType reads the first
 * number inside the parentheses and is also what decides "sized" for text. isNumericKind picks the
 * kinds that count as numbers.
 */
#include "platform/db/FieldKind.h"

#include <QHash>
#include <QRegularExpression>

namespace dorvex::db {

namespace {

// The type name without its size: "VARCHAR(20)" -> "VARCHAR", "double precision" -> "DOUBLE PRECISION".
QString baseTypeName(const QString& declaredType)
{
    // indexOf gives -1 without a parenthesis, so the whole text is kept. simplified() collapses
    // "double   precision" so it matches the two-word table key.
    const qsizetype parenthesis = declaredType.indexOf(QLatin1Char('('));
    return declaredType.left(parenthesis < 0 ? declaredType.size() : parenthesis).simplified().toUpper();
}

const QHash<QString, FieldKind>& kindsByName()
{
    // Built once on the first call and shared by every lookup afterwards; keys are upper-case
    // because baseTypeName upper-cases before the lookup.
    static const QHash<QString, FieldKind> kinds = {
        {QStringLiteral("VARCHAR"), FieldKind::String},
        {QStringLiteral("CHAR"), FieldKind::String},
        {QStringLiteral("NVARCHAR"), FieldKind::String},
        {QStringLiteral("NCHAR"), FieldKind::String},
        {QStringLiteral("CHARACTER"), FieldKind::String},
        {QStringLiteral("VARCHAR2"), FieldKind::String},
        {QStringLiteral("MEMO"), FieldKind::Memo},
        {QStringLiteral("LONGTEXT"), FieldKind::Memo},
        {QStringLiteral("LONGCHAR"), FieldKind::Memo},
        {QStringLiteral("NOTE"), FieldKind::Memo},
        {QStringLiteral("CLOB"), FieldKind::Memo},
        {QStringLiteral("INTEGER"), FieldKind::Integer},
        {QStringLiteral("INT"), FieldKind::Integer},
        {QStringLiteral("LONG"), FieldKind::Integer},
        {QStringLiteral("COUNTER"), FieldKind::Integer},
        {QStringLiteral("AUTOINCREMENT"), FieldKind::Integer},
        {QStringLiteral("SMALLINT"), FieldKind::Integer},
        {QStringLiteral("SHORT"), FieldKind::Integer},
        {QStringLiteral("TINYINT"), FieldKind::Integer},
        {QStringLiteral("BYTE"), FieldKind::Integer},
        {QStringLiteral("BIGINT"), FieldKind::Integer},
        {QStringLiteral("FLOAT"), FieldKind::Float},
        {QStringLiteral("DOUBLE"), FieldKind::Float},
        {QStringLiteral("DOUBLE PRECISION"), FieldKind::Float},
        {QStringLiteral("REAL"), FieldKind::Float},
        {QStringLiteral("SINGLE"), FieldKind::Float},
        {QStringLiteral("NUMERIC"), FieldKind::Float},
        {QStringLiteral("DECIMAL"), FieldKind::Float},
        {QStringLiteral("NUMBER"), FieldKind::Float},
        {QStringLiteral("MONEY"), FieldKind::Currency},
        {QStringLiteral("CURRENCY"), FieldKind::Currency},
        {QStringLiteral("DATE"), FieldKind::Date},
        {QStringLiteral("DATETIME"), FieldKind::DateTime},
        {QStringLiteral("TIMESTAMP"), FieldKind::DateTime},
        {QStringLiteral("TIME"), FieldKind::DateTime},
        {QStringLiteral("YESNO"), FieldKind::Boolean},
        {QStringLiteral("BIT"), FieldKind::Boolean},
        {QStringLiteral("BOOLEAN"), FieldKind::Boolean},
        {QStringLiteral("BOOL"), FieldKind::Boolean},
        {QStringLiteral("LOGICAL"), FieldKind::Boolean},
        {QStringLiteral("BLOB"), FieldKind::Blob},
        {QStringLiteral("IMAGE"), FieldKind::Blob},
        {QStringLiteral("LONGBINARY"), FieldKind::Blob},
        {QStringLiteral("BINARY"), FieldKind::Blob},
        {QStringLiteral("VARBINARY"), FieldKind::Blob},
        {QStringLiteral("OLEOBJECT"), FieldKind::Blob},
    };
    return kinds;
}

// The engine's own affinity rules for names no table above knows.
FieldKind kindByAffinity(const QString& name, bool sized)
{
    // The order of the tests decides mixed names: a name containing both INT and CHAR is Integer,
    // because INT is tested first.
    if (name.contains(QLatin1String("INT")))
        return FieldKind::Integer;
    // Without a size, text is taken as long text: "NTEXT" gives Memo, "NTEXT(40)" gives String.
    if (name.contains(QLatin1String("CHAR")) || name.contains(QLatin1String("CLOB")) ||
        name.contains(QLatin1String("TEXT")))
        return sized ? FieldKind::String : FieldKind::Memo;
    if (name.contains(QLatin1String("REAL")) || name.contains(QLatin1String("FLOA")) ||
        name.contains(QLatin1String("DOUB")))
        return FieldKind::Float;
    if (name.contains(QLatin1String("BLOB")))
        return FieldKind::Blob;
    return FieldKind::Unknown;
}

} // namespace

FieldKind fieldKindFromDeclaredType(const QString& declaredType)
{
    const QString name = baseTypeName(declaredType);
    if (name.isEmpty())
        return FieldKind::Unknown;
    // The size is read from the full declared text, since baseTypeName has already cut off the
    // parentheses.
    const bool sized = fieldSizeFromDeclaredType(declaredType) > 0;
    // TEXT(50) gives String and bare TEXT gives Memo, matching how short and long text columns are
    // declared.
    if (name == QLatin1String("TEXT"))
        return sized ? FieldKind::String : FieldKind::Memo;
    const auto found = kindsByName().constFind(name);
    // "UNSIGNED BIG INT" is not in the table, contains INT and so gives Integer. A name that
    // matches neither the table nor any rule gives Unknown.
    return found != kindsByName().constEnd() ? *found : kindByAffinity(name, sized);
}

int fieldSizeFromDeclaredType(const QString& declaredType)
{
    // Captures the first run of digits after an opening parenthesis, spaces allowed.
    // "DECIMAL(10,2)" gives 10, while "VARCHAR(MAX)" and a type without parentheses give 0.
    static const QRegularExpression size(QStringLiteral("\\(\\s*(\\d+)"));
    const QRegularExpressionMatch match = size.match(declaredType);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

bool isNumericKind(FieldKind kind)
{
    // Currency counts as numeric, so money is right-aligned like other numbers.
    return kind == FieldKind::Integer || kind == FieldKind::Float || kind == FieldKind::Currency;
}

} // namespace dorvex::db
