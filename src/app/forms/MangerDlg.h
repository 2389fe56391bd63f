#pragma once

#include "platform/db/DataSource.h"
#include "platform/db/TableCursor.h"

#include <QDialog>
#include <QStringList>

class QStandardItem;
class QStandardItemModel;
class QTreeView;

namespace dorvex {

namespace ui {
class DbComboBox;
class DbEdit;
class DbNavigator;
} // namespace ui

// "用户管理": the users in a tree by level, the selected one's name, password and level beside it.
class TMangerDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TMangerDlg(QWidget* parent = nullptr);
    ~TMangerDlg() override;

    QTreeView* UserTree;
    ui::DbEdit* YHMC_Edit;      // "名称:" UserName
    ui::DbEdit* PASS_Edit;      // "密码:" PassWord, masked
    ui::DbComboBox* YHLX_Box;   // "类型:" UserType
    ui::DbNavigator* Navigator; // insert, delete, post, cancel

    QStandardItemModel& tree() const { return *tree_; }
    db::TableCursor& users() { return users_; }
    // Selects the node of the path (level, name) as a click does; false when there is none.
    bool selectUser(const QStringList& path);

    // Opens the user table and builds the tree from it, sorted.
    void LoadUsers();
    void UserTreeChange(QStandardItem* node);
    // Names taken twice (from before names were kept single) are shown to the administrator once,
    // as the manager opens: he is the one who can put them right here.
    void TellDuplicateNames();
    // Closing (Esc, the close button) with an unsaved change asks first.
    void reject() override;

private:
    void bindFields(bool bound);
    QStandardItem* nodeAt(const QStringList& path) const;
    static QStringList pathOf(const QStandardItem* node);
    QStringList currentPath() const;
    void selectNode(QStandardItem* node);
    void afterPost();

    QStandardItemModel* tree_;
    db::TableCursor users_;
    db::DataSource source_;
    // The row's level and name before the change at hand; empty for a new row.
    QStringList pathList_;
    QStandardItem* selected_ = nullptr;
    bool selecting_ = false;
};

// User management, modal; freed when it closes.
void ShowUserManager();

} // namespace dorvex
