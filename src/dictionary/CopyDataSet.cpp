/*
 * Copies the current data-set row and its items with two INSERT ... SELECT statements on the
 * system connection. It then reopens both catalogue cursors, which do not see rows written outside
 * them, and moves DD_SET to the copy.
 */
#include "dictionary/CopyDataSet.h"

#include "app/DataModules.h"
#include "app/Database.h"
#include "platform/db/Quote.h"

namespace dorvex {

QString CopyDataSet(TDataModules& modules, const QString& typedIdentifier)
{
    // Upper-cased to match the capital identifiers that the editors store.
    const QString target = typedIdentifier.toUpper();
    const QString source = modules.DD_SET.fieldByName(QStringLiteral("数据集标识"))->asString();
    db::Connection& connection = modules.SysADOConnection;
    {
        // The transaction lives only in this block; if either statement throws, the commit is
        // never reached.
        db::Transaction transaction(connection);
        ExecuteStatement(
            connection,
            QStringLiteral(
                "INSERT INTO DD_SET (数据集标识,数据集名称,数据集类别,对象名,索引字段,数据集说明) ") +
                QStringLiteral("SELECT ") + db::quoted(target) +
                QStringLiteral(",数据集名称,数据集类别,对象名,索引字段,数据集说明 ") +
                QStringLiteral("FROM DD_SET WHERE 数据集标识=") + db::quoted(source));
        ExecuteStatement(
            connection,
            QStringLiteral("INSERT INTO DD_FLD "
                           "(数据集标识,数据项序号,数据项标识,数据项名称,数据类型,长度,小数,计量单位,") +
                QStringLiteral("缺省值,值约束,控件序号,控件类型,控件宽度,取值参数,赋值参数,编辑性,浏览性,"
                               "定位性,数据项说明) ") +
                QStringLiteral("SELECT ") + db::quoted(target) +
                QStringLiteral(",数据项序号,数据项标识,数据项名称,数据类型,长度,小数,") +
                QStringLiteral("计量单位,缺省值,值约束,控件序号,控件类型,控件宽度,取值参数,赋值参数,编辑性,"
                               "浏览性,定位性,数据项说明 ") +
                QStringLiteral("FROM DD_FLD WHERE 数据集标识=") + db::quoted(source));
        transaction.commit();
    }
    modules.DD_SET.close();
    modules.DD_SET.open();
    modules.DD_FLD.close();
    modules.DD_FLD.open();
    // DD_FLD follows DD_SET, so it ends on the copy's items.
    modules.DD_SET.locate(QStringLiteral("数据集标识"), {target});
    return target;
}

} // namespace dorvex
