#include "dictionary/CreateTableSql.h"

#include "app/DataModules.h"
#include "platform/db/Quote.h"

#include <QStringList>

namespace dorvex {

namespace {

QString lengthText(const QVariant& length)
{
    const QString text = length.isNull() ? QString() : length.toString();
    return text.isEmpty() ? QStringLiteral("0") : text;
}

// The items of a set in item order, read from the table so that the shared item cursor stays put.
QList<ItemColumn> itemsOf(db::Connection& connection, const QString& identifier)
{
    auto statement = connection.prepare(QStringLiteral("SELECT 数据项标识, 数据类型, 长度 FROM DD_FLD "
                                                       "WHERE 数据集标识=") +
                                        db::quoted(identifier) + QStringLiteral(" ORDER BY 数据项序号"));
    QList<ItemColumn> items;
    while (statement->step())
        items.append({statement->value(0).toString(), statement->value(1).toString(), statement->value(2)});
    return items;
}

} // namespace

QString SqlTypeOf(const ItemColumn& item)
{
    if (item.dataType == QStringLiteral("字符型"))
        return QStringLiteral("VARCHAR(") + lengthText(item.length) + QStringLiteral(")");
    if (item.dataType == QStringLiteral("整数型"))
        return QStringLiteral("INTEGER");
    if (item.dataType == QStringLiteral("日期型"))
        return QStringLiteral("DATE");
    if (item.dataType == QStringLiteral("浮点型"))
        return QStringLiteral("FLOAT");
    if (item.dataType == QStringLiteral("文本型"))
        return QStringLiteral("TEXT");
    if (item.dataType == QStringLiteral("日期时间型"))
        return QStringLiteral("DATETIME");
    if (item.dataType == QStringLiteral("货币型"))
        return QStringLiteral("MONEY");
    return {};
}

QString CreateTableSql(const QString& identifier, const QList<ItemColumn>& items, const QString& keyFields)
{
    QStringList keyNames;
    for (const QString& name : keyFields.split(QLatin1Char(','), Qt::SkipEmptyParts))
        keyNames << name.trimmed().toUpper();
    QString sql = QStringLiteral("CREATE TABLE ") + identifier + QStringLiteral(" (");
    for (const ItemColumn& item : items) {
        QString type = SqlTypeOf(item);
        if (keyNames.contains(item.name.toUpper())) {
            // The engine lets NULL into a primary key, and makes a lone INTEGER key an
            // auto-numbering row id that turns a NULL key into a number: a key column refuses
            // NULL, and a lone integer key is declared INT, which counts as integer all the same.
            if (type == QStringLiteral("INTEGER") && keyNames.size() == 1)
                type = QStringLiteral("INT");
            type += QStringLiteral(" NOT NULL");
        }
        sql += item.name + QStringLiteral(" ") + type + QStringLiteral(",");
    }
    const QString key = keyFields.trimmed();
    if (!key.isEmpty())
        return sql + QStringLiteral("constraint TableKey primary key (") + key + QStringLiteral("))");
    sql.chop(1);
    return sql + QStringLiteral(")");
}

QString UpperCaseAscii(const QString& text)
{
    QString upper = text;
    for (QChar& c : upper)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return upper;
}

QString StoreCreateTableSql(TDataModules& modules)
{
    db::DataSet& sets = modules.DD_SET;
    const QString identifier = sets.fieldByName(QStringLiteral("数据集标识"))->asString();
    const QString sql = CreateTableSql(identifier, itemsOf(modules.SysADOConnection, identifier),
                                       sets.fieldByName(QStringLiteral("索引字段"))->asString());
    sets.edit();
    try {
        sets.fieldByName(QStringLiteral("创建SQL"))->setValue(sql);
        sets.post();
    } catch (...) {
        // A refused post must not leave the set half-edited.
        sets.cancel();
        throw;
    }
    return sql;
}

} // namespace dorvex
