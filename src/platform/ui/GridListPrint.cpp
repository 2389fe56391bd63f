/*
 * Copies a DbGrid into plain text for a grid print job. It takes the model columns the grid does
 * not hide, their horizontal header titles, and every model row as each cell's data converted to a
 * string.
 */
#include "platform/ui/GridListPrint.h"

#include "platform/print/GridPrintJob.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/DbGrid.h"

namespace dorvex {

namespace {

print::GridText gridText(const ui::DbGrid& grid)
{
    const ui::DataSetModel& model = grid.dataModel();
    QList<int> columns;
    // Hidden state comes from the grid, not the model. Columns are taken in model order.
    for (int column = 0; column < model.columnCount(); ++column)
        if (!grid.isColumnHidden(column))
            columns.append(column);
    print::GridText text;
    for (int column : columns)
        text.titles << model.headerData(column, Qt::Horizontal).toString();
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int column : columns)
            cells << model.data(model.index(row, column)).toString();
        text.rows << cells;
    }
    return text;
}

} // namespace

print::PrintJob GridListPrintJob(const ui::DbGrid& grid, const QString& title)
{
    return print::gridPrintJob(title, gridText(grid));
}

} // namespace dorvex
