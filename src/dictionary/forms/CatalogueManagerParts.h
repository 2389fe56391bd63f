#pragma once

#include <QStringList>
#include <QStyle>

class QAction;
class QDialog;
class QLineEdit;
class QToolBar;
class QWidget;

namespace dorvex {

namespace db {
class DataSet;
}

namespace ui {
class DbGrid;
}

// What the catalogue managers (data dictionary, reports) build alike around their two grids.

// Hides or shows the grid column of the field; a field the grid lacks is left alone.
void setColumnHidden(ui::DbGrid& grid, const QString& field, bool hidden);
// Shows the columns of the listed fields and hides every other one.
void showOnlyColumns(ui::DbGrid& grid, const QStringList& fields);
// Gives the field a grid title of its own; a field the data set lacks is left alone.
void setTitle(db::DataSet& dataSet, const QString& field, const QString& title);
// Lets the grid show titles set after it fitted its columns to the field names.
void showNewTitles(ui::DbGrid& grid);

// A tool button with its picture; the hint is its tip (none when empty).
QAction* addToolButton(QToolBar& toolBar, QStyle::StandardPixmap picture, const QString& hint);

// The locate bar: the label, then `box` (at most 20 characters).
QWidget* makeLocateBar(QWidget* parent, const QString& label, QLineEdit& box);
// Moves `sets` to the first row, in the order of the keys, whose `key` begins with the text of
// `box`, then empties the box; without such a row the cursor stays.
void locateByPrefix(db::DataSet& sets, const QString& key, QLineEdit& box);

// Creates an editor dialog, runs it modally and frees it.
void runEditorModal(QDialog& form);
template <typename Form>
void runEditor(QWidget* parent)
{
    Form form(parent);
    runEditorModal(form);
}

} // namespace dorvex
