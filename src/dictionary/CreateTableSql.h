#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace dorvex {

class TDataModules;

// One item of a data set as the CREATE TABLE text needs it.
struct ItemColumn
{
    QString name;     // 数据项标识
    QString dataType; // 数据类型, compared exactly
    QVariant length;  // 长度; null or empty counts as 0
};

// The column type of an item: VARCHAR(n), INTEGER, DATE, FLOAT, TEXT, DATETIME, MONEY ("货币型"),
// or empty for a type word the catalogue does not know.
QString SqlTypeOf(const ItemColumn& item);

// "CREATE TABLE T (A VARCHAR(10) NOT NULL,B INTEGER,constraint TableKey primary key (A))". The key
// fields are written as typed (trimmed), and their columns refuse NULL; a lone integer key column
// is written INT, so that the engine does not make it an auto-numbering row id. Without key fields
// the last character goes: the trailing comma, or with no items the opening parenthesis.
QString CreateTableSql(const QString& identifier, const QList<ItemColumn>& items, const QString& keyFields);

// Only the letters a to z change, so that identifiers in other scripts stay as they are.
QString UpperCaseAscii(const QString& text);

// Builds the text for the current DD_SET row from its items in item order, stores it in the
// row's 创建SQL (edit, post) and returns it.
QString StoreCreateTableSql(TDataModules& modules);

} // namespace dorvex
