#pragma once

#include <QList>
#include <QString>

namespace dorvex::db {
struct FieldDefinition;
enum class FieldKind;
}

namespace dorvex::tools {

// The kinds the transfer tool's field lists name. Our engines tell fewer than the office's old
// data layer did; these are the ones a declared column type can show.
enum class TransferKind {
    Unknown,
    String,
    SmallInteger,
    Integer,
    LargeInteger,
    AutoIncrement,
    Boolean,
    Float,
    Currency,
    Number, // NUMERIC/DECIMAL: a BCD number
    Date,
    Time,
    DateTime,
    Blob,
    Memo,
    Graphic,
};

// The kind of a column from its declared type (the data layer's field kind where the type says
// no more). An INTEGER PRIMARY KEY numbers itself: auto-increment.
TransferKind transferKind(const QString& declaredType, db::FieldKind kind, bool primaryKey);

// "字符型", "整型", ...; "未知" for a kind without a name.
QString transferKindName(TransferKind kind);

enum class FieldListSide { Source, Target };
// The size column: the size for the kinds that show one in that list, "" otherwise.
QString fieldSizeText(TransferKind kind, int size, FieldListSide side);

// One row of a field list: 序号 (from 1), 字段名称, 字段类型, 长度.
struct FieldListRow
{
    int number = 0;
    QString name;
    QString kindName;
    QString sizeText;
};
QList<FieldListRow> fieldListRows(const QList<db::FieldDefinition>& fields, FieldListSide side);

} // namespace dorvex::tools
