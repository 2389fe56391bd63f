#pragma once

#include <QPointer>
#include <QTableView>

namespace dorvex::db {
class DataSource;
}

namespace dorvex::ui {

class DataSetModel;

// A grid over the data set of a data source: the fields' captions, visible fields only,
// numbers right-aligned, display formats applied, columns as wide as what they hold. The grid's current row
// follows the data set's current record and moves it when the user picks another row. Read-only unless
// editing is switched on; a value typed into a cell reaches the field when the cell is
// left and before a post. Tab leaves the grid for the next control; arrows and Ctrl+Tab move
// from cell to cell.
class DbGrid : public QTableView
{
    Q_OBJECT
public:
    explicit DbGrid(QWidget* parent = nullptr);

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const;
    DataSetModel& dataModel() const { return *model_; }

    void setReadOnly(bool readOnly);
    bool isReadOnly() const;
    // The row indicator column at the left: the current row, edited or new.
    void setRowIndicator(bool on);
    // Several rows can be selected (Ctrl and Shift with the mouse and keys).
    void setMultiSelect(bool on);
    // The selected rows, as data set rows (0-based, for DataSet::valueAt and setRecNo), in order.
    QList<int> selectedRows() const;
    // Each column as wide as its caption and values, none wider than half the screen. Done by
    // itself when the grid gets new columns or its first rows; again after captions change.
    void fitColumns();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void followCurrentRecord(int row);
    void commitOpenEditor();

    DataSetModel* model_;
    QPointer<QWidget> openEditor_;
    QMetaObject::Connection updateRequest_;
    bool following_ = false;
};

} // namespace dorvex::ui
