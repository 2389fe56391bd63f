#pragma once

#include <QList>
#include <QString>

namespace dorvex {

class TDataModules;

namespace db {
class DataSet;
}

// The items that a reordering renumbers within their set: the data items of a data set or the
// columns of a report, on their catalogue cursors.
struct OrderedItems
{
    db::DataSet& sets;
    db::DataSet& items;
    QString itemTable;
    // The set's identifying column, which its items carry under the same name.
    QString keyField;
};

OrderedItems DataSetItems(TDataModules& modules);  // DD_FLD within DD_SET
OrderedItems ReportColumns(TDataModules& modules); // RPT_FLD within RPT_SET

// An item of a set as the reordering sees it: its row and its item number.
struct ItemPlace
{
    qint64 rowid = 0;
    int number = 0;
};

// The rows of a set in their new order after the item `moved` asked for position `requested`.
// `items` come in item order. When an item holds the requested number, it and every later item
// move one on and the moved item takes the number, so that it lands before that item: at the
// requested place when moving forward, just before it (one earlier) when moving back. Otherwise the
// moved item simply takes the number: past the last item it goes to the end, 0 puts it first.
QList<qint64> ReorderedItems(const QList<ItemPlace>& items, qint64 moved, int requested);

// Saves the current item and moves it to the position typed in its 控件序号 (empty counts as 0).
// When that differs from its 数据项序号 the items of the current set are numbered 1, 2, 3 … in
// their new order, both numbers alike, in one transaction; the cursor then stands on the item
// holding the requested number, or on the last item when none does.
void SaveItemAtRequestedPosition(const OrderedItems& ordered);

} // namespace dorvex
