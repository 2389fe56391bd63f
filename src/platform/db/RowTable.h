#pragma once

#include "platform/db/RowCodec.h"
#include "platform/db/RowStore.h"

#include <vector>

namespace dorvex::db {

// The rows a data set read: each row's cells (led by the base table's rowid when the
// result has one) and the table order, in which rows inserted later stand where they
// were inserted and deleted rows are gone. Until the first insert in the middle or
// delete, the table order is simply the order of reading and costs nothing.
class RowTable
{
public:
    explicit RowTable(bool hasRowid) : hasRowid_(hasRowid) {}

    bool hasRowid() const { return hasRowid_; }
    RowStore& store() { return store_; }
    const RowStore& store() const { return store_; }

    Cell field(quint32 slot, int index) const
    {
        return cellAt(store_.row(slot), index + (hasRowid_ ? 1 : 0));
    }
    // Every field of a row, decoded in one walk along it.
    void fields(quint32 slot, std::vector<Cell>& cells) const
    {
        const char* p = store_.row(slot);
        Cell cell;
        if (hasRowid_)
            p = readCell(p, cell);
        for (Cell& field : cells)
            p = readCell(p, field);
    }
    qint64 rowid(quint32 slot) const { return hasRowid_ ? cellAt(store_.row(slot), 0).integer : 0; }
    // The slot whose rowid is given, or -1.
    qint64 findRowid(qint64 rowid) const;

    quint32 orderCount() const { return identity_ ? store_.count() : static_cast<quint32>(order_.size()); }
    quint32 orderAt(quint32 position) const { return identity_ ? position : order_[position]; }
    // Appends a row to the store and puts it at position in the table order.
    quint32 insert(quint32 position, const char* data, std::size_t size);
    void remove(quint32 slot);
    // Position of slot in the table order, or -1.
    qint64 orderPosition(quint32 slot) const;

private:
    void materialize();

    bool hasRowid_;
    RowStore store_;
    bool identity_ = true;
    std::vector<quint32> order_;
};

// One row of a table, as filters read it.
class RowView
{
public:
    RowView(const RowTable& table, quint32 slot) : table_(table), slot_(slot) {}
    Cell field(int index) const { return table_.field(slot_, index); }

private:
    const RowTable& table_;
    quint32 slot_;
};

} // namespace dorvex::db
