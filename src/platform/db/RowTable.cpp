/*
 * Keeps the table order lazily. While identity_ holds, position equals slot and order_ stays
 * empty. materialize fills order_ with 0..count-1 the first time a middle insert or a removal
 * needs an explicit list; from then on each insert and remove edits order_ in linear time.
 */
#include "platform/db/RowTable.h"

#include <algorithm>
#include <numeric>

namespace dorvex::db {

qint64 RowTable::findRowid(qint64 rowid) const
{
    if (!hasRowid_)
        return -1;
    // Walks the table order so that removed slots are never found; the result is the slot, not its
    // position.
    for (quint32 position = 0; position < orderCount(); ++position) {
        const quint32 slot = orderAt(position);
        if (this->rowid(slot) == rowid)
            return slot;
    }
    return -1;
}

void RowTable::materialize()
{
    if (!identity_)
        return;
    order_.resize(store_.count());
    std::iota(order_.begin(), order_.end(), 0u);
    identity_ = false;
}

quint32 RowTable::insert(quint32 position, const char* data, std::size_t size)
{
    // Appending at or past the end keeps the identity order, since the new slot equals the new
    // position.
    const bool atEnd = position >= orderCount();
    if (!atEnd)
        materialize();
    const quint32 slot = store_.append(data, size);
    if (!identity_)
        order_.insert(atEnd ? order_.end() : order_.begin() + position, slot);
    return slot;
}

void RowTable::remove(quint32 slot)
{
    materialize();
    // The row's bytes stay in the store; only its place in the order goes.
    order_.erase(std::remove(order_.begin(), order_.end(), slot), order_.end());
}

qint64 RowTable::orderPosition(quint32 slot) const
{
    if (identity_)
        return slot < store_.count() ? qint64(slot) : -1;
    const auto found = std::find(order_.begin(), order_.end(), slot);
    return found == order_.end() ? -1 : found - order_.begin();
}

} // namespace dorvex::db
