#pragma once

#include <QDialog>
#include <QMetaObject>

class QGridLayout;
class QPushButton;

namespace dorvex {

namespace db {
class DataSet;
class DataSource;
} // namespace db

namespace ui {
class DbCheckBox;
class DbComboBox;
class DbEdit;
class DbMemo;
class DbNavigator;
class EnterAsTab;
} // namespace ui

// What the data set editor and the data item editor share: labelled controls bound to one
// catalogue data source, a navigator, and add, delete, save and cancel buttons enabled by the
// data set's state. Enter moves to the next control; Enter in the last box saves and offers
// another new record. Closing with unsaved changes asks whether to save them.
class CatalogueEditorDialog : public QDialog
{
    Q_OBJECT
public:
    ~CatalogueEditorDialog() override;

    ui::DbNavigator* Navigator; // first, prior, next, last
    QPushButton* BtnAdd;        // "增加"
    QPushButton* BtnDelete;     // "删除"
    QPushButton* BtnSave;       // "保存"
    QPushButton* BtnCancel;     // "取消"

    // Handlers, callable as the user's actions.
    void BtnAddClick();
    void BtnDeleteClick();
    void BtnSaveClick();
    void BtnCancelClick();
    void LastBoxEnter();
    // Asks whether to save unsaved changes: OK saves, Cancel drops them. A failing save throws.
    void FormCloseQuery();

public slots:
    // Closes after FormCloseQuery; when its save fails, shows why and stays open.
    void reject() override;

protected:
    CatalogueEditorDialog(const QString& caption, db::DataSource& source, QWidget* parent);

    db::DataSet& dataSet() const;
    // Labelled rows of controls bound to `field`.
    ui::DbEdit* addEdit(const QString& label, const QString& field);
    ui::DbComboBox* addCombo(const QString& label, const QString& field, const QStringList& items,
                             bool pickOnly);
    ui::DbCheckBox* addCheck(const QString& label, const QString& field);
    ui::DbMemo* addMemo(const QString& label, const QString& field);
    // Adds, deletes, saves and cancels through the navigator's own buttons instead of the four
    // push buttons, which are hidden; a delete asks `deleteQuestion` first.
    void editThroughNavigator(const QString& deleteQuestion);
    // Ends the rows: `identifierBox` takes the focus on add, Enter in `lastBox` saves.
    void finishRows(QWidget* identifierBox, ui::DbEdit* lastBox);
    // Saves the current record; the set editor posts, the item editor also moves the item.
    virtual void save();
    // Asked before "删除" deletes the current record; false keeps it.
    virtual bool confirmDelete() { return true; }
    // Delete when not editing and a record is there; add when not editing; save and cancel
    // while editing.
    void updateButtons();

private:
    void addRow(const QString& label, QWidget* control);
    void stopListening();

    db::DataSource& source_;
    QGridLayout* rows_;
    ui::EnterAsTab* enterAsTab_;
    QWidget* identifierBox_ = nullptr;
    QMetaObject::Connection listening_;
};

} // namespace dorvex
