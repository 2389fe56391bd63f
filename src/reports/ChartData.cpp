/*
 * Reads a data set once into what a chart needs: field names, the right-aligned fields as number
 * fields, and their values row by row as optional doubles. A field's labels are built the first
 * time they are asked for and kept in a cache, so later calls for that field skip the rows.
 */
#include "reports/ChartData.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/text/Currency.h"

namespace dorvex::reports {

namespace {

std::optional<double> numberOf(const QVariant& value)
{
    // Only int, long long and double variants, plus Currency, count as numbers; any other type,
    // digit strings included, gives an empty value.
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double:
        return value.toDouble();
    default:
        break;
    }
    if (value.metaType() == QMetaType::fromType<Currency>())
        return value.value<Currency>().toDouble();
    return std::nullopt;
}

} // namespace

ChartData::ChartData(const db::DataSet& dataSet) : dataSet_(dataSet), rowCount_(dataSet.recordCount())
{
    std::vector<int> numberIndexes;
    for (int index = 0; index < dataSet.fieldCount(); ++index) {
        const db::Field& field = *dataSet.field(index);
        fieldNames_.append(field.name());
        // Right alignment is the only test of a number field; its field index goes into
        // numberIndexes, so values_[k] belongs to numberFields_[k].
        if (field.alignment() & Qt::AlignRight) {
            numberFields_.append(field.name());
            numberIndexes.push_back(index);
        }
    }
    // Each series is sized to rowCount_ empty values before the loop fills them.
    values_.assign(numberIndexes.size(), ChartValues(std::size_t(rowCount_)));
    for (int row = 0; row < rowCount_; ++row)
        for (std::size_t series = 0; series < numberIndexes.size(); ++series)
            values_[series][std::size_t(row)] = numberOf(dataSet.valueAt(row, numberIndexes[series]));
}

const QStringList& ChartData::labels(int fieldIndex) const
{
    auto found = labels_.find(fieldIndex);
    if (found != labels_.end())
        return *found;
    QStringList texts;
    texts.reserve(rowCount_);
    const db::Field& field = *dataSet_.field(fieldIndex);
    for (int row = 0; row < rowCount_; ++row)
        texts.append(field.displayTextOf(dataSet_.valueAt(row, fieldIndex)));
    return *labels_.insert(fieldIndex, texts);
}

} // namespace dorvex::reports
