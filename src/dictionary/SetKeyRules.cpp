#include "dictionary/SetKeyRules.h"

#include "app/Database.h"
#include "platform/db/Connection.h"
#include "platform/db/Quote.h"
#include "platform/db/TableCursor.h"

#include <utility>

namespace dorvex {

namespace {

QString currentKey(const CatalogueFamily& family)
{
    return family.sets.fieldByName(family.keyField)->asString();
}

QString itemRenameStatement(const CatalogueFamily& family, const QString& newKey, const QString& oldKey)
{
    return QStringLiteral("Update %1 Set %2=").arg(family.itemTable, family.keyField) + db::quoted(newKey) +
           QStringLiteral(" Where %1=").arg(family.keyField) + db::quoted(oldKey);
}

// Reads both cursors again, so that every item shows its set's new identifier.
void reopenOn(CatalogueFamily& family, const QString& key)
{
    family.sets.close();
    family.sets.open();
    family.items.close();
    family.items.open();
    QString wanted = key;
    if (family.findsRenamedInCapitals) {
        family.sets.last();
        wanted = key.toUpper();
    }
    family.sets.locate(family.keyField, {wanted});
}

} // namespace

void RememberKey(CatalogueFamily& family)
{
    family.rememberedKey = currentKey(family);
}

void ForgetKey(CatalogueFamily& family)
{
    family.rememberedKey.clear();
}

void RenameBeforePost(CatalogueFamily& family)
{
    db::TableCursor& sets = family.sets;
    family.postingInsert = sets.state() == db::DataSet::State::Insert;
    if (family.postingInsert)
        return;
    const db::Field* key = sets.fieldByName(family.keyField);
    const QString newKey = key->asString();
    if (newKey == family.rememberedKey)
        return;
    // The items move inside the post's own transaction: an identifier the table then refuses (or a
    // row another user changed meanwhile) undoes the move with the row's write.
    ExecuteStatement(*sets.connection(), itemRenameStatement(family, newKey, family.rememberedKey));
}

void FollowKeyAfterPost(CatalogueFamily& family)
{
    const QString newKey = currentKey(family);
    const QString oldKey = std::exchange(family.rememberedKey, QString());
    if (newKey == oldKey)
        return;
    // An edited row took its items along before it was written.
    if (family.postingInsert)
        ExecuteStatement(*family.sets.connection(), itemRenameStatement(family, newKey, oldKey));
    reopenOn(family, newKey);
}

void DeleteItemsOfSet(CatalogueFamily& family)
{
    // An item being typed belongs to the set that goes; posted later it would outlive it.
    if (family.items.isEditing())
        family.items.cancel();
    ExecuteStatement(*family.sets.connection(),
                     QStringLiteral("DELETE FROM %1 Where %2=").arg(family.itemTable, family.keyField) +
                         db::quoted(currentKey(family)));
}

} // namespace dorvex
