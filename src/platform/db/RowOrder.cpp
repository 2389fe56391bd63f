/*
 * Turns textual sort specifications into field indexes and stably reorders a list of row slots by
 * them. sortKeys takes its field indexes from the data set, and sortSlots reads those fields
 * through the RowTable for every slot in order.
 */
#include "platform/db/RowOrder.h"

#include "platform/db/DataSet.h"
#include "platform/error/AppError.h"

#include <algorithm>
#include <numeric>

namespace dorvex::db {

std::vector<SortKey> sortKeys(const DataSet& dataSet, const QStringList& fieldSpecs)
{
    std::vector<SortKey> keys;
    for (const QString& spec : fieldSpecs) {
        QString name = spec.trimmed();
        bool descending = false;
        // " DESC" is tried first; a spec with neither suffix sorts ascending. "[Unit Price] desc"
        // gives descending and, after the bracket step, the name Unit Price.
        for (const QLatin1String suffix : {QLatin1String(" DESC"), QLatin1String(" ASC")}) {
            if (name.endsWith(suffix, Qt::CaseInsensitive)) {
                descending = suffix == QLatin1String(" DESC");
                name = name.chopped(suffix.size()).trimmed();
                break;
            }
        }
        // Only one outer bracket pair is removed, so the name is looked up without it.
        if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
            name = name.mid(1, name.size() - 2);
        const Field* field = dataSet.findField(name);
        if (!field)
            throw AppError(QStringLiteral("排序字段“%1”不存在").arg(name));
        keys.push_back({field->index(), descending});
    }
    return keys;
}

void sortSlots(std::vector<quint32>& order, const RowTable& rows, const std::vector<SortKey>& keys)
{
    if (keys.empty())
        return;
    // Reading a cell walks its row from the start: each row's key cells are read once, not
    // once per comparison.
    const std::size_t width = keys.size();
    // Row-major: the k-th key cell of the row at position p sits at p * width + k.
    std::vector<Cell> cells(order.size() * width);
    for (std::size_t position = 0; position < order.size(); ++position) {
        for (std::size_t k = 0; k < width; ++k)
            cells[position * width + k] = rows.field(order[position], keys[k].field);
    }
    std::vector<quint32> positions(order.size());
    std::iota(positions.begin(), positions.end(), quint32(0));
    // Sorts positions rather than slots so each comparison indexes the cached cells; keys are
    // compared in turn, the first unequal one decides, and descending flips it.
    std::stable_sort(positions.begin(), positions.end(), [&](quint32 a, quint32 b) {
        for (std::size_t k = 0; k < width; ++k) {
            const int order = compareCells(cells[a * width + k], cells[b * width + k]);
            if (order != 0)
                return keys[k].descending ? order > 0 : order < 0;
        }
        return false;
    });
    // Maps the sorted positions back to slots: sorted[i] is the slot that was at position
    // positions[i].
    std::vector<quint32> sorted(order.size());
    for (std::size_t i = 0; i < positions.size(); ++i)
        sorted[i] = order[positions[i]];
    order.swap(sorted);
}

} // namespace dorvex::db
