#include "app/DataModules.h"

#include "dictionary/CatalogueNames.h"
#include "platform/error/AppError.h"

namespace dorvex {

namespace {

TDataModules* instance = nullptr;

void setUpCatalogueCursor(db::TableCursor& cursor, db::DataSource& source, db::Connection& connection,
                          const QString& table, const QString& order)
{
    cursor.setConnection(&connection);
    cursor.setTableName(table);
    cursor.setSortFields(order);
    source.setDataSet(&cursor);
}

// Items are ordered by their set's identifier, then by number, and follow the set's current row.
void setUpItemCursor(db::TableCursor& items, db::DataSource& source, db::DataSource& setSource,
                     db::Connection& connection, const QString& table, const QString& key)
{
    setUpCatalogueCursor(items, source, connection, table, key + QLatin1Char(';') + catalogue::ItemNumber);
    items.setMasterSource(&setSource, key, key);
}

} // namespace

TDataModules::TDataModules() : Rules(*this)
{
    if (instance != nullptr)
        throw AppError(QStringLiteral("数据模块已经存在"));
    for (db::Connection* connection : {&SysADOConnection, &UserADOConnection, &TJADOConnection})
        connection->setLoginPrompt(false);
    SysAdoTable.setConnection(&SysADOConnection);
    UserADOTable.setFiltered(true);
    TJADOTable.setConnection(&TJADOConnection);

    using namespace catalogue;
    setUpCatalogueCursor(DD_SET, Source_DD_SET, SysADOConnection, DataSetTable, DataSetKey);
    setUpItemCursor(DD_FLD, Source_DD_FLD, Source_DD_SET, SysADOConnection, DataItemTable, DataSetKey);
    setUpCatalogueCursor(RPT_SET, Source_Rpt_Set, SysADOConnection, ReportTable, ReportKey);
    setUpItemCursor(RPT_FLD, Source_Rpt_Fld, Source_Rpt_Set, SysADOConnection, ReportColumnTable, ReportKey);
    setUpCatalogueCursor(BILL_SET, SOURCE_BILL_SET, SysADOConnection, BillTable, BillKey);
    setUpItemCursor(BILL_FLD, SOURCE_BILL_FLD, SOURCE_BILL_SET, SysADOConnection, BillItemTable, BillKey);
    instance = this;
}

TDataModules::~TDataModules()
{
    instance = nullptr;
}

TDataModules& DataModules()
{
    if (instance == nullptr)
        throw AppError(QStringLiteral("数据模块尚未创建"));
    return *instance;
}

} // namespace dorvex
