#pragma once

#include "platform/db/DataSource.h"

#include <QAbstractTableModel>
#include <QPointer>

namespace dorvex::ui {

// A table model over the data set of a data source, for grids: one row per displayed record
// (the record being inserted at its place), one column per visible field with the field's
// caption, alignment and display format. Rows are read where they are, without moving the
// cursor. Editing a cell moves the cursor to its row and assigns the field.
class DataSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DataSetModel(QObject* parent = nullptr);

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const { return source_; }
    db::DataSet* dataSet() const;
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return readOnly_; }
    // Shows in the vertical header which row is current and whether it is edited or new.
    void setRowIndicator(bool on);

    db::Field* fieldAt(int column) const;
    int columnOf(const QString& fieldName) const;
    // The row of the current record; -1 when there is none.
    int currentRow() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Moves to the row and assigns the field. When the row cannot be reached or the field
    // refuses the value, the error is shown once the edit has ended and nothing changes.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    // The current record moved to another row (or the rows were read anew).
    void currentRowChanged(int row);
    // Other columns, or rows where there were none: what the columns hold is new.
    void contentShapeChanged();

private:
    void refresh(bool valuesChanged);
    void fieldChanged(db::Field* field);
    void rowsAppended();
    QVariant valueAt(int row, const db::Field& field) const;
    QList<db::Field*> visibleFields() const;

    QPointer<db::DataSource> source_;
    QList<QMetaObject::Connection> sourceConnections_;
    QList<db::Field*> columns_;
    int rows_ = 0;
    int currentRow_ = -1;
    bool readOnly_ = true;
    bool rowIndicator_ = false;
};

// A value typed into a grid's cell: the field's data set moves to the record (1-based; 0 stays
// where it is) and the field takes the value. False when nothing changed; an error is shown
// once the view's edit has ended, and the field keeps its value.
bool editFieldFromGrid(db::Field& field, int recNo, const QVariant& value);

} // namespace dorvex::ui
