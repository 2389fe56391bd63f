/*
 * Reads catalogue captions with direct SQL on the system connection, so the catalogue cursors
 * never move. It uses them to label data-set fields and to name tables and columns in engine error
 * messages.
 */
#include "dictionary/CatalogueCaptions.h"

#include "app/DataModules.h"
#include "dictionary/CatalogueNames.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/error/EngineFailure.h"

namespace dorvex {

namespace {

// Binds params to placeholders numbered from 1 and returns the first column of the first row,
// trimmed. A closed connection or a query with no row gives an empty string.
QString firstText(const QString& sql, const QVariantList& params)
{
    db::Connection& system = DataModules().SysADOConnection;
    if (!system.isOpen())
        return {};
    const auto statement = system.prepare(sql);
    for (int k = 0; k < params.size(); ++k)
        statement->bind(k + 1, params[k]);
    return statement->step() ? statement->text(0).trimmed() : QString();
}

} // namespace

QString CatalogueTableCaption(const QString& table)
{
    using namespace catalogue;
    // COLLATE NOCASE lets a table name match its catalogue key in any case.
    return firstText(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? COLLATE NOCASE")
                         .arg(DataSetName, DataSetTable, DataSetKey),
                     {table});
}

QString CatalogueColumnCaption(const QString& table, const QString& column)
{
    using namespace catalogue;
    return firstText(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? COLLATE NOCASE AND %4 = ? COLLATE NOCASE")
                         .arg(ItemName, DataItemTable, DataSetKey, ItemIdentifier),
                     {table, column});
}

void ApplyOriginCaptions(db::DataSet& dataSet)
{
    for (int index = 0; index < dataSet.fieldCount(); ++index) {
        db::Field* field = dataSet.field(index);
        // A column the query renamed keeps the name its author gave it.
        if (field->originTable().isEmpty() ||
            field->originColumn().compare(field->name(), Qt::CaseInsensitive) != 0)
            continue;
        const QString caption = CatalogueColumnCaption(field->originTable(), field->originColumn());
        if (!caption.isEmpty())
            field->setDisplayLabel(caption);
    }
}

void RegisterCatalogueNamingOfEngineErrors()
{
    // The engine keeps these two functions and calls them when it names a table or column in an
    // error.
    RegisterEngineNaming({.tableCaption = CatalogueTableCaption, .columnCaption = CatalogueColumnCaption});
}

} // namespace dorvex
