#pragma once

#include <QHash>
#include <QStringList>
#include <optional>
#include <vector>

namespace dorvex::db {
class DataSet;
}

namespace dorvex::reports {

// The values of one number field, row by row; a null (or a value that is no number) is empty.
using ChartValues = std::vector<std::optional<double>>;

// What a chart can draw from an open result: every field may label the points, and the number
// fields (those shown right-aligned, as their kinds make them) may become series. Number
// values are read once; the labels of a field when it is first asked for. The data set must
// stay open and unchanged while this lives.
class ChartData
{
public:
    explicit ChartData(const db::DataSet& dataSet);

    const QStringList& fieldNames() const { return fieldNames_; }
    const QStringList& numberFields() const { return numberFields_; }
    int rowCount() const { return rowCount_; }

    // Each row's text of a field, as grids show it.
    const QStringList& labels(int fieldIndex) const;
    const ChartValues& values(int numberFieldIndex) const { return values_[std::size_t(numberFieldIndex)]; }

private:
    const db::DataSet& dataSet_;
    QStringList fieldNames_;
    QStringList numberFields_;
    int rowCount_ = 0;
    std::vector<ChartValues> values_;
    mutable QHash<int, QStringList> labels_;
};

} // namespace dorvex::reports
