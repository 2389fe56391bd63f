#pragma once

#include "reports/ReportLayout.h"

#include <QAbstractTableModel>

namespace dorvex::reports {

// The report's result under its columns (logical order; the view moves them on screen), the
// texts as printed. Cells are editable only when switched on and only under a field.
class ReportGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    ReportGridModel(db::DataSet& result, QList<ReportColumn> columns, QObject* parent = nullptr);

    const QList<ReportColumn>& columns() const { return columns_; }
    const ReportRows& rows() const { return rows_; }
    void setEditable(bool editable) { editable_ = editable; }
    bool isEditable() const { return editable_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    db::DataSet& result_;
    QList<ReportColumn> columns_;
    ReportRows rows_;
    bool editable_ = false;
};

} // namespace dorvex::reports
