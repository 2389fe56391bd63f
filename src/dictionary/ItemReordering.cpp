/*
 * Moves one item of a set to the position typed for it and renumbers the whole set to match.
 * SaveItemAtRequestedPosition posts the current item and reads the set's rows through itemsOf.
 * ReorderedItems then works out the new row order in memory, and renumber writes it back in one
 * transaction before the cursor is refreshed and placed. ControlsDisabled spans the whole run, so
 * the grid stays frozen until the cursor has settled.
 */
#include "dictionary/ItemReordering.h"

#include "app/DataModules.h"
#include "dictionary/CatalogueNames.h"
#include "platform/db/Quote.h"

#include <algorithm>

namespace dorvex {

namespace {

const QString& ItemNo = catalogue::ItemNumber;
const QString& RequestedNo = catalogue::RequestedPosition;

// Keeps the item grid from repainting while the items are renumbered.
class ControlsDisabled
{
public:
    // The destructor re-enables the controls even when the post, the renumbering or the refresh
    // throws, so the grid is never left frozen.
    explicit ControlsDisabled(db::DataSet& dataSet) : dataSet_(dataSet) { dataSet_.disableControls(); }
    ~ControlsDisabled() { dataSet_.enableControls(); }
    // Copying is barred so that each disable is matched by exactly one enable.
    ControlsDisabled(const ControlsDisabled&) = delete;
    ControlsDisabled& operator=(const ControlsDisabled&) = delete;

private:
    db::DataSet& dataSet_;
};

// Rows come ordered by number and then by rowid, so rows that share a number keep a fixed order
// that the stable sort in ReorderedItems keeps as well.
QList<ItemPlace> itemsOf(db::Connection& connection, const OrderedItems& ordered, const QString& identifier)
{
    auto statement =
        connection.prepare(QStringLiteral("SELECT rowid, 数据项序号 FROM ") + ordered.itemTable +
                           QStringLiteral(" WHERE ") + ordered.keyField + QStringLiteral("=") +
                           db::quoted(identifier) + QStringLiteral(" ORDER BY 数据项序号, rowid"));
    QList<ItemPlace> items;
    while (statement->step())
        items.append({statement->integer(0), static_cast<int>(statement->integer(1))});
    return items;
}

// Both columns get 1, 2, 3 … in the given order, so afterwards the typed position equals the item
// number and a second save finds nothing to move. The commit is reached only after every update
// has succeeded.
void renumber(db::Connection& connection, const QString& itemTable, const QList<qint64>& order)
{
    db::Transaction transaction(connection);
    const QString update =
        QStringLiteral("UPDATE ") + itemTable + QStringLiteral(" SET 数据项序号=?, 控件序号=? WHERE rowid=?");
    for (int i = 0; i < order.size(); ++i)
        connection.execute(update, {i + 1, i + 1, order[i]});
    transaction.commit();
}

} // namespace

// Example with numbers 1..4 on rows a..d. Moving d to 2: 2 is taken, so b, c and d shift to 3, 4
// and 5, then d takes 2, giving a, d, b, c. Moving a to 3: c and d shift to 4 and 5, a takes 3,
// and b keeps 2, giving b, a, c, d, so a ends second.
QList<qint64> ReorderedItems(const QList<ItemPlace>& items, qint64 moved, int requested)
{
    QList<ItemPlace> placed = items;
    const bool taken = std::any_of(placed.begin(), placed.end(),
                                   [&](const ItemPlace& item) { return item.number == requested; });
    // The shift comes before the moved row's own assignment, so the moved row ends exactly on
    // `requested` even when its old number was shifted too.
    for (ItemPlace& item : placed) {
        if (taken && item.number >= requested)
            ++item.number;
        if (item.rowid == moved)
            item.number = requested;
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [](const ItemPlace& a, const ItemPlace& b) { return a.number < b.number; });
    QList<qint64> order;
    for (const ItemPlace& item : placed)
        order.append(item.rowid);
    return order;
}

OrderedItems DataSetItems(TDataModules& modules)
{
    return {modules.DD_SET, modules.DD_FLD, catalogue::DataItemTable, catalogue::DataSetKey};
}

OrderedItems ReportColumns(TDataModules& modules)
{
    return {modules.RPT_SET, modules.RPT_FLD, catalogue::ReportColumnTable, catalogue::ReportKey};
}

void SaveItemAtRequestedPosition(const OrderedItems& ordered)
{
    db::DataSet& items = ordered.items;
    // Frozen before the post, so the grid does not repaint for the post, the renumbering or the
    // refresh.
    const ControlsDisabled quiet(items);
    // Posting first stores the typed 控件序号, which the following reads take from the posted row.
    if (items.isEditing())
        items.post();
    if (items.isEmpty())
        return;
    const QString set = ordered.sets.fieldByName(ordered.keyField)->asString();
    const int requested = static_cast<int>(items.fieldByName(RequestedNo)->asInteger());
    const int number = static_cast<int>(items.fieldByName(ItemNo)->asInteger());
    // With no move requested, the save is only the post.
    if (requested == number)
        return;
    // The rowid identifies the moved row among those read back from the table.
    const qint64 moved = items.bookmark().rowid;
    db::Connection& connection = *items.connection();
    renumber(connection, ordered.itemTable,
             ReorderedItems(itemsOf(connection, ordered, set), moved, requested));
    items.refresh();
    // With a requested number past the count, or 0, no row holds it afterwards, so the cursor
    // falls back to the last row.
    if (!items.locate(ordered.keyField + QStringLiteral(";") + ItemNo, {set, requested}))
        items.last();
}

} // namespace dorvex
