#include "platform/db/RowOrder.h"

#include "platform/db/DataSet.h"
#include "platform/error/AppError.h"

#include <algorithm>

namespace dorvex::db {

std::vector<SortKey> sortKeys(const DataSet& dataSet, const QStringList& fieldSpecs)
{
    std::vector<SortKey> keys;
    for (const QString& spec : fieldSpecs) {
        QString name = spec.trimmed();
        bool descending = false;
        for (const QLatin1String suffix : {QLatin1String(" DESC"), QLatin1String(" ASC")}) {
            if (name.endsWith(suffix, Qt::CaseInsensitive)) {
                descending = suffix == QLatin1String(" DESC");
                name = name.chopped(suffix.size()).trimmed();
                break;
            }
        }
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
    std::stable_sort(order.begin(), order.end(), [&](quint32 a, quint32 b) {
        for (const SortKey& key : keys) {
            const int order = compareCells(rows.field(a, key.field), rows.field(b, key.field));
            if (order != 0)
                return key.descending ? order > 0 : order < 0;
        }
        return false;
    });
}

} // namespace dorvex::db
