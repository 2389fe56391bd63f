#pragma once

#include "platform/db/DataSource.h"
#include "platform/db/QueryCursor.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QStringList>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QStatusBar;

namespace dorvex {

namespace db {
class TableCursor;
}
namespace ui {
class DbEdit;
class DbGrid;
class DbMemo;
} // namespace ui

class TFilterForm;

// The generic record editor: browses, appends, copies, changes, deletes and locates the rows of
// any data set of the catalogue on the shared cursor UserADOTable, with labelled boxes built
// from the set's items, pick lists from their value statements and a locate dialog.
class TEditTableForm : public QDialog
{
    Q_OBJECT
public:
    explicit TEditTableForm(QWidget* parent = nullptr);
    ~TEditTableForm() override;

    // Opens the set on the shared cursor and builds the window from its items. Errors propagate;
    // the window is then unusable and is to be freed.
    void OpenTable(const QString& identifier, const QString& filter, bool allowAppend, bool useKeyOrder);

    // Left part
    QScrollArea* ScrollBox_Edit;
    QScrollArea* ScrollBox_Memo;
    ui::DbGrid* DBGrid1;
    db::DataSource Source_New;
    // Right part
    ui::DbGrid* BmDBGrid;
    db::QueryCursor BMADOQuery;
    db::DataSource SourceBm;
    QPushButton* BtnSave;   // "保存(&Y)"
    QPushButton* BtnSearch; // "定位(&F12)"
    QPushButton* BtnCancel; // "撤消(&N)"
    QPushButton* BtnExit;   // "退出(&X)"
    QStatusBar* StatusBar1;
    QLabel* RecordCountPanel; // the first of the four panels
    QMenu* PopupMenu1;
    QAction* PMenu_ADD;
    QAction* PMenu_ADDS;
    QAction* PMenu_Save;
    QAction* PMenu_Cancel;
    QAction* PMenu_Delete;
    QAction* N1;
    QAction* PMenu_Search;
    QAction* PMenu_Exit;
    TFilterForm* FilterForm;

    // The generated controls, in item order; the k-th label belongs to the k-th box.
    const QList<QLabel*>& editLabels() const { return editLabels_; }
    const QList<ui::DbEdit*>& editBoxes() const { return editBoxes_; }
    const QList<QLabel*>& memoLabels() const { return memoLabels_; }
    const QList<ui::DbMemo*>& memoBoxes() const { return memoBoxes_; }
    const QStringList& LocateItems() const { return locateItems_; }
    bool CanLocate() const { return canLocate_; }
    // The pick-list number of a generated control; 0 when it has no pick list.
    int pickListTag(const QWidget* control) const { return tags_.value(control, 0); }
    bool pickListOpen() const { return BMADOQuery.isActive(); }

    // Handlers, callable as the user's actions.
    void EditBoxEnter(ui::DbEdit* box);
    void PickListChoose();
    void ClosePickList();
    void BtnSaveClick();
    void BtnSearchClick();
    void BtnCancelClick();
    void Append();
    void CopyAppend();
    void Delete();
    // Asks about unsaved changes; false keeps the window open.
    bool FormCloseQuery();

    // Lays the generated controls out for the window's present size.
    void LayOut();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

public slots:
    void reject() override;

private:
    db::TableCursor& cursor() const;
    void buildControls();
    void addItem();
    QWidget* addEditBox(const QString& field, const QString& caption, int width, const QString& hint);
    QWidget* addMemoBox(const QString& field, const QString& caption, const QString& hint);
    void addLocateBox(const QString& field, const QString& caption, const QString& hint);
    void holdPickList(QWidget* control, const QString& sql, const QString& assignList);
    void postRecord();
    void focusFirstEditBox();
    void moveFocusAfterPickList();
    bool handleWindowKey(QKeyEvent* event);
    bool handleEditBoxKey(ui::DbEdit* box, QKeyEvent* event);
    void updateActions();
    void showRecordCount();
    void setCaption(const QString& identifier);

    QString filterText_;
    bool canAppend_ = false;
    bool canLocate_ = true;
    int labelChars_ = 0;
    int locateLabelChars_ = 0;
    QStringList locateItems_;
    QHash<const QWidget*, int> tags_;
    QStringList lookupSql_;   // by pick-list number - 1
    QStringList assignLists_; // by pick-list number - 1
    int activeTag_ = 0;
    int activeEdit_ = -1; // index of the edit box whose pick list is open
    bool boxTakesFocus_ = false;
    QList<QLabel*> editLabels_;
    QList<ui::DbEdit*> editBoxes_;
    QList<int> editBoxWidths_; // before stretching
    QList<QLabel*> memoLabels_;
    QList<ui::DbMemo*> memoBoxes_;
    QWidget* editPanel_;
    QWidget* memoPanel_;
};

// Opens the editor on the catalogue's data set `identifier`, showing only rows that pass
// `filter` (cursor filter syntax; empty for all), and runs it modally. Errors of opening or
// building reach the caller and no window is shown. The shared cursor stays open afterwards.
void ShowTableEditor(const QString& identifier, const QString& filter, bool allowAppend, bool useKeyOrder);

} // namespace dorvex
