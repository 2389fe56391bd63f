/*
 * Finds and opens catalogue entries on the data module's shared catalogue cursors. The three Find
 * functions share one lookup, which throws AppError with a message quoting the identifier when the
 * row is missing. OpenDataSet finds the set before it touches the target cursor, then opens the
 * table and dresses its fields through ApplyItemCaptions.
 */
#include "dictionary/Catalogue.h"

#include "app/DataModules.h"
#include "app/TextHelpers.h"
#include "dictionary/CatalogueNames.h"
#include "platform/error/AppError.h"

namespace dorvex {

using namespace catalogue;

namespace {

QString quotedInMessage(const QString& identifier)
{
    return QStringLiteral("“") + identifier + QStringLiteral("”");
}

// Returns true or throws, so it never returns false. A cursor already standing on the identifier
// is not located again.
bool findCatalogueRow(db::TableCursor& sets, const QString& keyField, const QString& identifier,
                      const QString& missingMessage)
{
    if (sets.isActive() && !sets.isEmpty() && sets.fieldByName(keyField)->asString() == identifier)
        return true;
    if (!sets.locate(keyField, {identifier}))
        throw AppError(missingMessage);
    return true;
}

// Yes/no items read as text: only an explicit no hides a field.
bool isExplicitNo(const QVariant& value)
{
    return value.toString().toUpper() == QStringLiteral("FALSE");
}

} // namespace

bool FindDataSet(const QString& identifier)
{
    return findCatalogueRow(DataModules().DD_SET, DataSetKey, identifier,
                            QStringLiteral("数据字典中没有标识为") + quotedInMessage(identifier) +
                                QStringLiteral("的表！"));
}

bool FindReport(const QString& identifier)
{
    return findCatalogueRow(DataModules().RPT_SET, ReportKey, identifier,
                            QStringLiteral("报表描述中没有标识为") + quotedInMessage(identifier) +
                                QStringLiteral("的报表！"));
}

bool FindBill(const QString& identifier)
{
    return findCatalogueRow(DataModules().BILL_SET, BillKey, identifier,
                            QStringLiteral("票据描述中没有标识为") + quotedInMessage(identifier) +
                                QStringLiteral("的记录！"));
}

void OpenDataSet(db::Connection& connection, db::TableCursor& cursor, const QString& identifier,
                 bool useKeyOrder)
{
    FindDataSet(identifier);
    // The key items are stored comma-separated and become the semicolon-separated sort list the
    // cursor takes: "A,B" gives "A;B".
    const QString keyOrder = ReplaceAll(DataModules().DD_SET.fieldByName(KeyItems)->asString(),
                                        QStringLiteral(","), QStringLiteral(";"));
    cursor.close();
    // A shared cursor keeps the filter of its last user, which may name fields this table lacks
    // or hide rows from callers that set none.
    cursor.setFilterText(QString());
    cursor.setConnection(&connection);
    cursor.setTableName(identifier);
    cursor.setSortFields(useKeyOrder ? keyOrder : QString());
    cursor.open();
    ApplyItemCaptions(cursor, identifier);
}

void ApplyItemCaptions(db::DataSet& dataSet, const QString& identifier)
{
    TDataModules& modules = DataModules();
    if (!modules.DD_SET.locate(DataSetKey, {identifier}))
        return;
    // Read without moving DD_FLD: the set's scroll has just put it on the last item.
    const db::TableCursor& items = modules.DD_FLD;
    const int identifierColumn = items.fieldByName(ItemIdentifier)->index();
    const int nameColumn = items.fieldByName(ItemName)->index();
    const int browsableColumn = items.fieldByName(Browsable)->index();
    // Each item whose identifier matches a field of the data set dresses that field; items that
    // name no field are skipped.
    for (int row = 0; row < items.recordCount(); ++row) {
        db::Field* field = dataSet.findField(items.valueAt(row, identifierColumn).toString());
        if (field == nullptr)
            continue;
        // A hidden field is never made visible here. "false" in any case hides the field, while
        // empty or any other text leaves its visibility as it was.
        if (isExplicitNo(items.valueAt(row, browsableColumn)))
            field->setVisible(false);
        field->setDisplayLabel(items.valueAt(row, nameColumn).toString());
    }
}

// DD_FLD opens before DD_SET, so the set's scroll rule in CatalogueRules, which acts only while
// DD_FLD is active, finds its items open.
void OpenCatalogueTables()
{
    TDataModules& modules = DataModules();
    for (db::TableCursor* cursor : {&modules.DD_FLD, &modules.DD_SET, &modules.RPT_FLD, &modules.RPT_SET,
                                    &modules.BILL_FLD, &modules.BILL_SET})
        cursor->open();
}

} // namespace dorvex
