#pragma once

#include <QList>

namespace dorvex {

class TDataModules;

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

// Saves the current DD_FLD item and moves it to the position typed in its 控件序号 (empty counts
// as 0). When that differs from its 数据项序号 the items of the current set are numbered 1, 2, 3 …
// in their new order, both numbers alike, in one transaction; the cursor then stands on the item
// holding the requested number, or on the last item when none does.
void SaveItemAtRequestedPosition(TDataModules& modules);

} // namespace dorvex
