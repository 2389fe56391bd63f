/*
 * Binds a combo box to a key field while showing text from a second data source. fillItems adds
 * one item per list row, with the list field as text and the key as item data. showValue selects
 * the item whose key matches the bound value. Changing the list source, its data set or its
 * activation, or either field name, rebuilds the items. With nothing selected, the content is a
 * null QVariant.
 */
#include "platform/ui/DbLookupComboBox.h"

#include "platform/db/DataSource.h"
#include "platform/db/FieldValue.h"

namespace dorvex::ui {

DbLookupComboBox::DbLookupComboBox(QWidget* parent) : QComboBox(parent)
{
    bind(this, {[this](const QVariant& value) { showValue(value); },
                [this] { return currentIndex() < 0 ? QVariant() : currentData(); }, [](bool) {}});
    connect(this, &QComboBox::activated, &dataLink(), &FieldDataLink::edit);
}

void DbLookupComboBox::setListSource(db::DataSource* source)
{
    for (const auto& connection : std::as_const(listConnections_))
        disconnect(connection);
    listConnections_.clear();
    listSource_ = source;
    if (source) {
        listConnections_ << connect(source, &db::DataSource::dataSetChanged, this,
                                    &DbLookupComboBox::fillItems)
                         << connect(source, &db::DataSource::activeChanged, this,
                                    &DbLookupComboBox::fillItems);
    }
    fillItems();
}

void DbLookupComboBox::setKeyField(const QString& name)
{
    keyField_ = name;
    fillItems();
}

void DbLookupComboBox::setListField(const QString& name)
{
    listField_ = name;
    fillItems();
}

void DbLookupComboBox::fillItems()
{
    // Clearing loses the selection, so the bound value is shown again once the items are rebuilt.
    clear();
    db::DataSet* list = listSource_ ? listSource_->dataSet() : nullptr;
    // A missing source, an inactive set or either field not found leaves the list empty, and
    // showValue then selects nothing.
    const db::Field* key = list && list->isActive() ? list->findField(keyField_) : nullptr;
    const db::Field* shown = list && list->isActive() ? list->findField(listField_) : nullptr;
    if (key && shown) {
        for (int row = 0; row < list->recordCount(); ++row)
            addItem(db::valueText(list->valueAt(row, shown->index())), list->valueAt(row, key->index()));
    }
    showValue(dataLink().value());
}

void DbLookupComboBox::showValue(const QVariant& value)
{
    // Keys are compared as text, so that 7 stored as text finds the integer key 7.
    const QString key = db::valueText(value);
    int found = -1;
    // A null value never matches, so it shows no item even when an item's key text is empty. With
    // duplicate keys, the first item wins.
    for (int i = 0; i < count() && !value.isNull(); ++i) {
        if (db::valueText(itemData(i)) == key) {
            found = i;
            break;
        }
    }
    // -1 clears the selection when no key matches.
    setCurrentIndex(found);
}

void DbLookupComboBox::showPopup()
{
    if (dataLink().canModify())
        QComboBox::showPopup();
}

} // namespace dorvex::ui
