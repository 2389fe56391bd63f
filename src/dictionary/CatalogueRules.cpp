/*
 * Sets up the three catalogue families: data sets, reports and bills. In each, an item cursor
 * follows a set cursor as its detail, and the code installs the handlers that keep the two
 * consistent. The handlers capture references to elements of families_, so the CatalogueRules
 * object must keep its address; AttachCatalogue hands it to the data module inside a unique_ptr.
 * Item numbering runs through the shared NextItemNo. It is computed from the last item by
 * beforeInsert, and for data sets also on each scroll; onNewRecord then writes it into the new
 * item.
 */
#include "dictionary/CatalogueRules.h"

#include "app/DataModules.h"
#include "app/Database.h"
#include "app/DatabaseFiles.h"
#include "dictionary/CatalogueCaptions.h"
#include "dictionary/CatalogueNames.h"
#include "dictionary/SetKeyRules.h"
#include "platform/db/Connection.h"

namespace dorvex {

using namespace catalogue;

// Shared by all three families; it holds whatever the last beforeInsert or data-set scroll
// computed.
int NextItemNo = 0;

namespace {

// Puts the items on their last row; the number of that item, 0 when there is none.
int lastItemNumber(db::TableCursor& items)
{
    // The items are sorted by key, then number, and follow the current set, so the last row holds
    // that set's highest number.
    items.last();
    // An empty set gives 0, so its first item is numbered 1.
    return items.isEmpty() ? 0 : int(items.fieldByName(ItemNumber)->asInteger());
}

void applyDefaults(db::DataSet& row, const std::vector<FieldDefault>& defaults)
{
    for (const FieldDefault& value : defaults)
        row.fieldByName(value.field)->setValue(value.value);
}

void fillNewItem(CatalogueFamily& family)
{
    db::TableCursor& items = family.items;
    // While the set cursor is closed, the new item gets no set key.
    if (family.sets.isActive())
        items.fieldByName(family.keyField)->setValue(family.sets.fieldByName(family.keyField)->value());
    // For example, when the set's last item is numbered 7, beforeInsert makes NextItemNo 8. Both
    // 控件序号 and 数据项序号 of a new data-set item then start as 8.
    for (const QString& field : std::as_const(family.numberedFields))
        items.fieldByName(field)->setValue(NextItemNo);
    applyDefaults(items, family.itemDefaults);
}

// Requested positions that were typed and never carried out are dropped: the whole table's, not
// only one set's. Only when there are any, so that opening the catalogue to read writes nothing
// (a read-only folder, a damaged file), and never on a file that can only be read.
void resetRequestedPositions(const CatalogueFamily& family)
{
    db::Connection& connection = *family.items.connection();
    connection.ensureOpen();
    if (connection.isReadOnly())
        return;
    // IS NOT treats NULL as a value. A position that is NULL while the number is 3 counts as
    // stale, and equal values do not.
    const QString stale = QStringLiteral("%1 IS NOT %2").arg(RequestedPosition, ItemNumber);
    // The one-row probe keeps the common case to a read, with no write.
    if (!connection.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1").arg(family.itemTable, stale))->step())
        return;
    ExecuteStatement(connection, QStringLiteral("UPDATE %1 SET %2=%3 WHERE %4")
                                     .arg(family.itemTable, RequestedPosition, ItemNumber, stale));
}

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
    setUpCatalogueCursor(items, source, connection, table, key + QLatin1Char(';') + ItemNumber);
    // Links the item cursor to the set's data source on the key field of both sides.
    items.setMasterSource(&setSource, key, key);
}

} // namespace

CatalogueRules& AttachCatalogue(TDataModules& modules)
{
    db::Connection& system = modules.SysADOConnection;
    setUpCatalogueCursor(modules.DD_SET, modules.Source_DD_SET, system, DataSetTable, DataSetKey);
    setUpItemCursor(modules.DD_FLD, modules.Source_DD_FLD, modules.Source_DD_SET, system, DataItemTable,
                    DataSetKey);
    setUpCatalogueCursor(modules.RPT_SET, modules.Source_Rpt_Set, system, ReportTable, ReportKey);
    setUpItemCursor(modules.RPT_FLD, modules.Source_Rpt_Fld, modules.Source_Rpt_Set, system,
                    ReportColumnTable, ReportKey);
    setUpCatalogueCursor(modules.BILL_SET, modules.SOURCE_BILL_SET, system, BillTable, BillKey);
    setUpItemCursor(modules.BILL_FLD, modules.SOURCE_BILL_FLD, modules.SOURCE_BILL_SET, system,
                    BillItemTable, BillKey);
    RegisterCatalogueNamingOfEngineErrors();
    auto rules = std::make_unique<CatalogueRules>(modules);
    CatalogueRules& attached = *rules;
    // The data module owns the rules from here on; the returned reference stays valid while it
    // holds them.
    modules.attach(std::move(rules));
    return attached;
}

CatalogueRules::CatalogueRules(TDataModules& modules)
    : families_{{
          {.sets = modules.DD_SET,
           .items = modules.DD_FLD,
           .setTable = DataSetTable,
           .itemTable = DataItemTable,
           .keyField = DataSetKey,
           .setDefaults = {{QStringLiteral("数据集类别"), QStringLiteral("系统应用表")},
                           {QStringLiteral("对象名"), ApplicationDatabaseFile}},
           .itemDefaults = {{QStringLiteral("数据类型"), QStringLiteral("字符型")},
                            {QStringLiteral("控件类型"), QStringLiteral("文本型")},
                            {QStringLiteral("编辑性"), true},
                            {Browsable, true},
                            {QStringLiteral("定位性"), false}},
           .numberedFields = {RequestedPosition, ItemNumber},
           .resetsRequestedPositions = true,
           .numbersOnScroll = true,
           .findsRenamedInCapitals = true},
          {.sets = modules.RPT_SET,
           .items = modules.RPT_FLD,
           .setTable = ReportTable,
           .itemTable = ReportColumnTable,
           .keyField = ReportKey,
           .setDefaults = {},
           .itemDefaults = {{QStringLiteral("对齐方式"), QStringLiteral("左对齐")}},
           .numberedFields = {RequestedPosition, ItemNumber},
           .resetsRequestedPositions = true},
          {.sets = modules.BILL_SET,
           .items = modules.BILL_FLD,
           .setTable = BillTable,
           .itemTable = BillItemTable,
           .keyField = BillKey,
           .setDefaults = {},
           .itemDefaults = {},
           .numberedFields = {ItemNumber}},
      }}
{
    // Handlers go in only after families_ is fully built, and each captures its family by
    // reference.
    for (CatalogueFamily& family : families_) {
        installSetRules(family);
        installItemRules(family);
    }
}

QString CatalogueRules::rememberedKey(const db::DataSet& sets) const
{
    for (const CatalogueFamily& family : families_) {
        // Matched by the cursor's address, so a family's key is found only through that family's
        // own set cursor.
        if (&family.sets == &sets)
            return family.rememberedKey;
    }
    return {};
}

void CatalogueRules::installSetRules(CatalogueFamily& family)
{
    db::TableCursor& sets = family.sets;
    sets.afterEdit = [&family](db::DataSet&) { RememberKey(family); };
    sets.afterCancel = [&family](db::DataSet&) { ForgetKey(family); };
    sets.onNewRecord = [&family](db::DataSet& row) {
        // Forgetting the key here keeps rememberedKey empty while a row is inserted.
        ForgetKey(family);
        applyDefaults(row, family.setDefaults);
    };
    // The key, the items and the rest of the row are written together or not at all.
    sets.setPostsInOneTransaction(true);
    sets.beforePost = [&family](db::DataSet&) { RenameBeforePost(family); };
    sets.afterPost = [&family](db::DataSet&) { FollowKeyAfterPost(family); };
    sets.beforeDelete = [&family](db::DataSet&) { DeleteItemsOfSet(family); };
    if (family.numbersOnScroll) {
        // Only data sets note the number on scroll; reports and bills rely on beforeInsert alone.
        sets.afterScroll = [&family](db::DataSet&) {
            if (family.items.isActive())
                NextItemNo = lastItemNumber(family.items);
        };
    }
}

void CatalogueRules::installItemRules(CatalogueFamily& family)
{
    db::TableCursor& items = family.items;
    // lastItemNumber moves the items to their last row before the new row is added, so the number
    // is ready when onNewRecord fills the item.
    items.beforeInsert = [&family](db::DataSet&) { NextItemNo = lastItemNumber(family.items) + 1; };
    items.onNewRecord = [&family](db::DataSet&) { fillNewItem(family); };
    if (family.resetsRequestedPositions)
        items.beforeOpen = [&family](db::DataSet&) { resetRequestedPositions(family); };
}

} // namespace dorvex
