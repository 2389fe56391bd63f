/*
 * Runs the report manager's operations on the catalogue cursors of TDataModules. CopyReport and
 * OpenReportQuery read the current record of RPT_SET, so that record must be positioned first.
 * AppendReportColumns reads fields of UserADOQuery, so OpenReportQuery must have opened it before.
 * PaperTypes borrows the shared table cursor and leaves it closed.
 */
#include "reports/ReportCatalogue.h"

#include "app/DataModules.h"
#include "app/Database.h"
#include "dictionary/CatalogueNames.h"
#include "platform/db/Quote.h"
#include "platform/error/AppError.h"

namespace dorvex::reports {

namespace {

const QString& ReportKey = catalogue::ReportKey;
const QString AlignLeft = QStringLiteral("左对齐");
const QString AlignRight = QStringLiteral("右对齐");
constexpr int FilledColumnWidth = 50;

QString currentReport(const TDataModules& modules)
{
    return modules.RPT_SET.fieldByName(ReportKey)->asString();
}

} // namespace

QString CopyReport(TDataModules& modules, const QString& typedIdentifier)
{
    // An empty catalogue has no current report to copy.
    if (modules.RPT_SET.isEmpty())
        throw AppError(QStringLiteral("报表描述中还没有报表，没有可复制的报表！"));
    const QString target = typedIdentifier.toUpper();
    // The emptiness check is on the trimmed text, but the stored identifier keeps its blanks: "
    // ab" is copied as "  AB".
    if (target.trimmed().isEmpty())
        throw AppError(QStringLiteral("新的报表标识不能为空，报表没有复制！"));
    const QString source = currentReport(modules);
    db::Connection& connection = modules.SysADOConnection;
    // Said plainly here; the table's key would refuse it anyway, in the engine's words.
    if (connection.prepare(QStringLiteral("SELECT 1 FROM RPT_SET WHERE 报表标识=") + db::quoted(target))
            ->step())
        throw AppError(QStringLiteral("已有标识为“") + target + QStringLiteral("”的报表，报表没有复制！"));
    {
        // The changes are committed only after both inserts have run.
        db::Transaction transaction(connection);
        // Copies the listed RPT_SET columns of the source report, putting the quoted new
        // identifier in place of 报表标识.
        ExecuteStatement(
            connection,
            QStringLiteral("INSERT INTO RPT_SET (报表标识,报表名称,行高,纸张类型,数据对象,SELECT语句,"
                           "WHERE语句,ORDER语句,标题,") +
                QStringLiteral("左页眉,中页眉,右页眉,左页脚,中页脚,右页脚,详细说明) ") +
                QStringLiteral("SELECT ") + db::quoted(target) +
                QStringLiteral(",报表名称,行高,纸张类型,数据对象,SELECT语句,WHERE语句,") +
                QStringLiteral("ORDER语句,标题,左页眉,中页眉,右页眉,左页脚,中页脚,右页脚,详细说明 ") +
                QStringLiteral("FROM RPT_SET WHERE 报表标识=") + db::quoted(source));
        // 数据项序号 is copied with each column, so the copy keeps the column order.
        ExecuteStatement(
            connection,
            QStringLiteral("INSERT INTO RPT_FLD (报表标识,数据项序号,数据项标识,数据项名称,对齐方式,"
                           "宽度,小数位) ") +
                QStringLiteral("SELECT ") + db::quoted(target) +
                QStringLiteral(",数据项序号,数据项标识,数据项名称,对齐方式,宽度,小数位 ") +
                QStringLiteral("FROM RPT_FLD WHERE 报表标识=") + db::quoted(source));
        transaction.commit();
    }
    // Closing and reopening both cursors rereads them, so the inserted rows appear and locate can
    // find the copy.
    modules.RPT_SET.close();
    modules.RPT_SET.open();
    modules.RPT_FLD.close();
    modules.RPT_FLD.open();
    modules.RPT_SET.locate(ReportKey, {target});
    return target;
}

void OpenReportQuery(TDataModules& modules)
{
    const QString sql = modules.RPT_SET.fieldByName(QStringLiteral("SELECT语句"))->asString();
    db::QueryCursor& query = modules.UserADOQuery;
    // The shared query is closed and bound to the application connection each time, because
    // earlier use may have left it elsewhere.
    query.close();
    query.setConnection(&modules.UserADOConnection);
    query.setSql(sql);
    query.open();
}

void AppendReportColumns(TDataModules& modules, const QStringList& fields)
{
    const db::QueryCursor& query = modules.UserADOQuery;
    db::TableCursor& columns = modules.RPT_FLD;
    for (const QString& name : fields) {
        // Each name in fields must be a field of the open query. Its shown alignment decides the
        // stored word.
        const bool right = query.fieldByName(name)->alignment() & Qt::AlignRight;
        columns.append();
        columns.fieldByName(catalogue::ItemIdentifier)->setValue(name);
        columns.fieldByName(catalogue::ItemName)->setValue(name);
        columns.fieldByName(QStringLiteral("对齐方式"))->setValue(right ? AlignRight : AlignLeft);
        columns.fieldByName(QStringLiteral("宽度"))->setValue(FilledColumnWidth);
        // Saved one row at a time, before the next append.
        columns.post();
    }
}

QStringList PaperTypes(TDataModules& modules)
{
    db::TableCursor& papers = modules.UserADOTable;
    papers.close();
    // Sort and filter are cleared so every PAPER row is read in table order.
    papers.setConnection(&modules.SysADOConnection);
    papers.setTableName(QStringLiteral("PAPER"));
    papers.setSortFields(QString());
    papers.setFilterText(QString());
    papers.open();
    QStringList types;
    for (papers.first(); !papers.eof(); papers.next())
        types.append(papers.fieldByName(QStringLiteral("纸张类型"))->asString());
    papers.close();
    return types;
}

} // namespace dorvex::reports
