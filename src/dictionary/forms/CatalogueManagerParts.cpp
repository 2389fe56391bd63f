/*
 * Shared pieces of the catalogue managers. The grid helpers look up columns by field name through
 * the grid's model and skip fields that are not there. The locate helpers build the label-and-box
 * bar and move a cursor to the first row matching a prefix. runEditorModal backs the runEditor
 * template in the header.
 */
#include "dictionary/forms/CatalogueManagerParts.h"

#include "dictionary/CatalogueLocate.h"
#include "platform/db/DataSet.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Prompter.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

namespace dorvex {

void setColumnHidden(ui::DbGrid& grid, const QString& field, bool hidden)
{
    // A negative column means the grid has no column for this field.
    const int column = grid.dataModel().columnOf(field);
    if (column >= 0)
        grid.setColumnHidden(column, hidden);
}

void showOnlyColumns(ui::DbGrid& grid, const QStringList& fields)
{
    const db::DataSet* dataSet = grid.dataModel().dataSet();
    // A grid that is not bound to a data set has no columns to show or hide.
    if (!dataSet)
        return;
    for (const QString& field : dataSet->fieldNames())
        setColumnHidden(grid, field, !fields.contains(field, Qt::CaseInsensitive));
}

void setTitle(db::DataSet& dataSet, const QString& field, const QString& title)
{
    if (db::Field* shown = dataSet.findField(field))
        shown->setDisplayLabel(title);
}

void showNewTitles(ui::DbGrid& grid)
{
    ui::DataSetModel& model = grid.dataModel();
    // Emitting the header change makes the view fetch the new display labels. An empty model has
    // no header range to signal.
    if (model.columnCount() > 0)
        emit model.headerDataChanged(Qt::Horizontal, 0, model.columnCount() - 1);
    grid.fitColumns();
}

QAction* addToolButton(QToolBar& toolBar, QStyle::StandardPixmap picture, const QString& hint)
{
    QAction* action = toolBar.addAction(toolBar.style()->standardIcon(picture), hint);
    action->setToolTip(hint);
    return action;
}

QWidget* makeLocateBar(QWidget* parent, const QString& label, QLineEdit& box)
{
    auto* bar = new QWidget(parent);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(new QLabel(label, bar));
    // The box is limited to 20 characters before it goes into the bar.
    box.setMaxLength(20);
    layout->addWidget(&box);
    layout->addStretch();
    return bar;
}

void locateByPrefix(db::DataSet& sets, const QString& key, QLineEdit& box)
{
    LocateFirstByPrefix(sets, key, box.text());
    // The box is emptied once the locate has run, so the next entry starts blank.
    box.clear();
}

void runEditorModal(QDialog& form)
{
    ui::prompter().runModal(form);
}

} // namespace dorvex
