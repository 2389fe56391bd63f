/*
 * Turns a column's declared type and the data layer's field kind into the transfer tool's kind,
 * its Chinese name and its length text, and builds the rows of a field list from these.
 * fieldListRows drives the others: for each field it calls transferKind, then transferKindName and
 * fieldSizeText. Rows are numbered from 1 in the order the fields are given. A declared type name
 * that is recognised wins over the field kind.
 */
#include "tools/TransferFieldKinds.h"

#include "platform/db/Connection.h"
#include "platform/db/FieldKind.h"


namespace dorvex::tools {

namespace {

// The type's name without its size: "VARCHAR(20)" -> "VARCHAR".
QString typeName(const QString& declaredType)
{
    // Upper-casing lets "varchar(20)" match the same names as "VARCHAR(20)".
    QString name = declaredType.trimmed().toUpper();
    const qsizetype bracket = name.indexOf(QLatin1Char('('));
    if (bracket >= 0)
        name.truncate(bracket);
    // Trace: " numeric (10,2)" becomes "NUMERIC (10,2)", is cut to "NUMERIC " and simplified to
    // "NUMERIC"; inner runs of blanks collapse to one space.
    return name.simplified();
}

} // namespace

TransferKind transferKind(const QString& declaredType, db::FieldKind kind, bool primaryKey)
{
    const QString name = typeName(declaredType);
    // Only a primary key declared exactly INTEGER counts as auto-increment; an "INT" or BIGINT key
    // falls through to the later tests.
    if (name == QLatin1String("COUNTER") || name == QLatin1String("AUTOINCREMENT") ||
        (primaryKey && name == QLatin1String("INTEGER")))
        return TransferKind::AutoIncrement;
    if (name == QLatin1String("SMALLINT") || name == QLatin1String("SHORT") || name == QLatin1String("TINYINT"))
        return TransferKind::SmallInteger;
    if (name == QLatin1String("BIGINT"))
        return TransferKind::LargeInteger;
    if (name == QLatin1String("NUMERIC") || name == QLatin1String("DECIMAL"))
        return TransferKind::Number;
    if (name == QLatin1String("TIME"))
        return TransferKind::Time;
    if (name == QLatin1String("IMAGE") || name == QLatin1String("GRAPHIC"))
        return TransferKind::Graphic;
    // Reached only when no type name above matched; FieldKind::Unknown, and any value the switch
    // does not list, end as TransferKind::Unknown.
    switch (kind) {
    case db::FieldKind::String: return TransferKind::String;
    case db::FieldKind::Memo: return TransferKind::Memo;
    case db::FieldKind::Integer: return TransferKind::Integer;
    case db::FieldKind::Float: return TransferKind::Float;
    case db::FieldKind::Currency: return TransferKind::Currency;
    case db::FieldKind::Date: return TransferKind::Date;
    case db::FieldKind::DateTime: return TransferKind::DateTime;
    case db::FieldKind::Boolean: return TransferKind::Boolean;
    case db::FieldKind::Blob: return TransferKind::Blob;
    case db::FieldKind::Unknown: break;
    }
    return TransferKind::Unknown;
}

QString transferKindName(TransferKind kind)
{
    switch (kind) {
    case TransferKind::String: return QStringLiteral("字符型");
    case TransferKind::SmallInteger: return QStringLiteral("短整型");
    case TransferKind::Integer: return QStringLiteral("整型");
    // These two kinds and Blob are named by identifiers rather than Chinese words, as the lists
    // show them.
    case TransferKind::LargeInteger: return QStringLiteral("ftLargeint");
    case TransferKind::AutoIncrement: return QStringLiteral("ftAutoInc");
    case TransferKind::Boolean: return QStringLiteral("布尔型");
    case TransferKind::Float: return QStringLiteral("浮点型");
    case TransferKind::Currency: return QStringLiteral("货币型");
    case TransferKind::Number: return QStringLiteral("数字型");
    case TransferKind::Date: return QStringLiteral("日期型");
    case TransferKind::Time: return QStringLiteral("时间型");
    case TransferKind::DateTime: return QStringLiteral("日期时间");
    case TransferKind::Blob: return QStringLiteral("ftBlob");
    case TransferKind::Memo: return QStringLiteral("备注型");
    case TransferKind::Graphic: return QStringLiteral("图象型");
    case TransferKind::Unknown: break;
    }
    // Unknown, and any kind the switch does not list, is shown as "未知".
    return QStringLiteral("未知");
}

QString fieldSizeText(TransferKind kind, int size, FieldListSide side)
{
    bool shown = false;
    // Dates, times, booleans, currency, large integers and auto-increment never show a size, in
    // either list.
    switch (kind) {
    case TransferKind::String:
    case TransferKind::Number:
    case TransferKind::Blob:
    case TransferKind::Memo:
    case TransferKind::Graphic: shown = true; break;
    case TransferKind::SmallInteger:
    case TransferKind::Integer:
    // Whole-number and float sizes appear only in the source list; the target list leaves them
    // blank.
    case TransferKind::Float: shown = side == FieldListSide::Source; break;
    default: break;
    }
    return shown ? QString::number(size) : QString();
}

QList<FieldListRow> fieldListRows(const QList<db::FieldDefinition>& fields, FieldListSide side)
{
    QList<FieldListRow> rows;
    for (const db::FieldDefinition& field : fields) {
        const TransferKind kind = transferKind(field.declaredType, field.kind, field.primaryKey);
        // The number is taken before the append, so the first row gets 1 and the numbers follow
        // the field order.
        rows.append({int(rows.size()) + 1, field.name, transferKindName(kind), fieldSizeText(kind, field.size, side)});
    }
    return rows;
}

} // namespace dorvex::tools
