#include "app/forms/MangerDlg.h"

#include "app/DataModules.h"
#include "app/TreeFunc.h"
#include "app/UserRules.h"
#include "platform/db/Field.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/EnterAsTab.h"
#include "platform/ui/ErrorDisplay.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/UnsavedWork.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

Q_DECLARE_METATYPE(dorvex::db::Bookmark)

namespace dorvex {

namespace {

const QString UsersTable = QStringLiteral("Users");
const QString NameField = QStringLiteral("UserName");
const QString PasswordField = QStringLiteral("PassWord");
const QString LevelField = QStringLiteral("UserType");

// The tree shows each node's state picture: one for the levels, another for the users.
class UserTreeModel : public QStandardItemModel
{
public:
    using QStandardItemModel::QStandardItemModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DecorationRole)
            return QStandardItemModel::data(index, role);
        static const QIcon level(QStringLiteral(":/icons/folder.png"));
        static const QIcon user(QStringLiteral(":/icons/desk_user.png"));
        return QStandardItemModel::data(index, TreeStateImageRole).toInt() == 1 ? level : user;
    }
};

} // namespace

TMangerDlg::TMangerDlg(QWidget* parent)
    : QDialog(parent), UserTree(new QTreeView(this)), YHMC_Edit(new ui::DbEdit(this)),
      PASS_Edit(new ui::DbEdit(this)), YHLX_Box(new ui::DbComboBox(this)),
      Navigator(new ui::DbNavigator(this)), tree_(new UserTreeModel(this))
{
    setObjectName(QStringLiteral("MangerDlg"));
    setWindowTitle(QStringLiteral("用户管理"));
    UserTree->setModel(tree_);
    UserTree->setHeaderHidden(true);
    UserTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    UserTree->setSelectionMode(QAbstractItemView::SingleSelection);

    source_.setDataSet(&users_);
    // The administrator sets a password; he does not read the user's.
    PASS_Edit->setPasswordEcho(true);
    YHLX_Box->setPickOnly(true);
    YHLX_Box->addItems(userLevelChoices());
    using Button = ui::DbNavigator::Button;
    Navigator->setVisibleButtons(Button::Insert | Button::Delete | Button::Post | Button::Cancel);
    Navigator->setDeleteConfirmation(QStringLiteral("确定要删除这个用户吗？"));
    Navigator->setDataSource(&source_);

    auto* info = new QGroupBox(QStringLiteral("用户信息"), this);
    auto* fields = new QFormLayout(info);
    fields->addRow(QStringLiteral("名称:"), YHMC_Edit);
    fields->addRow(QStringLiteral("密码:"), PASS_Edit);
    fields->addRow(QStringLiteral("类型:"), YHLX_Box);
    auto* right = new QVBoxLayout;
    right->addWidget(info);
    right->addWidget(Navigator);
    right->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(UserTree, 1);
    layout->addLayout(right, 1);
    setFixedSize(520, 320);
    // Enter moves from box to box and presses a focused navigator button.
    new ui::EnterAsTab(this);

    users_.beforeEdit = [this](db::DataSet&) { pathList_ = currentPath(); };
    users_.beforeDelete = [this](db::DataSet&) { pathList_ = currentPath(); };
    users_.afterInsert = [this](db::DataSet& users) {
        pathList_.clear();
        // A new user starts on the lowest level: a slip of the arrow keys gives him less, not more.
        users.fieldByName(LevelField)->setValue(userLevelChoices().back());
        bindFields(true);
    };
    // The name is checked against the database in the transaction that writes it.
    users_.setPostsInOneTransaction(true);
    users_.beforePost = [](db::DataSet& users) { checkUserRow(users); };
    users_.afterPost = [this](db::DataSet&) { afterPost(); };
    users_.afterDelete = [this](db::DataSet&) {
        selecting_ = true;
        RemoveTreePath(*tree_, pathList_, 0);
        selecting_ = false;
        selectNode(nullptr);
        bindFields(false);
    };
    connect(UserTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (!selecting_)
                    ui::runShowingErrorsLater(
                        [this, current] { UserTreeChange(tree_->itemFromIndex(current)); });
            });
    bindFields(false);
}

TMangerDlg::~TMangerDlg()
{
    // The handlers reach the tree, which goes first.
    users_.afterDelete = nullptr;
    users_.afterPost = nullptr;
    users_.close();
}

void TMangerDlg::LoadUsers()
{
    users_.close();
    users_.setConnection(&DataModules().SysADOConnection);
    users_.setTableName(UsersTable);
    users_.open();
    for (users_.first(); !users_.eof(); users_.next())
        AddTreePath(*tree_, currentPath(), QVariant::fromValue(users_.bookmark()), false);
    pathList_.clear();
    SortTree(*tree_);
    UserTree->expandAll();
}

QStringList TMangerDlg::currentPath() const
{
    return {users_.fieldByName(LevelField)->asString(), users_.fieldByName(NameField)->asString()};
}

void TMangerDlg::bindFields(bool bound)
{
    db::DataSource* source = bound ? &source_ : nullptr;
    YHMC_Edit->setDataSource(source);
    YHMC_Edit->setDataField(NameField);
    PASS_Edit->setDataSource(source);
    PASS_Edit->setDataField(PasswordField);
    YHLX_Box->setDataSource(source);
    YHLX_Box->setDataField(LevelField);
}

void TMangerDlg::selectNode(QStandardItem* node)
{
    const bool wasSelecting = std::exchange(selecting_, true);
    UserTree->setCurrentIndex(node ? node->index() : QModelIndex());
    selecting_ = wasSelecting;
    selected_ = node;
}

QStandardItem* TMangerDlg::nodeAt(const QStringList& path) const
{
    QStandardItem* node = nullptr;
    for (const QString& text : path) {
        node = FindTreeChild(*tree_, node, text);
        if (!node)
            return nullptr;
    }
    return node;
}

QStringList TMangerDlg::pathOf(const QStandardItem* node)
{
    QStringList path;
    for (; node; node = node->parent())
        path.prepend(node->text());
    return path;
}

bool TMangerDlg::selectUser(const QStringList& path)
{
    QStandardItem* node = nodeAt(path);
    if (!node)
        return false;
    UserTree->setCurrentIndex(node->index());
    return true;
}

void TMangerDlg::UserTreeChange(QStandardItem* node)
{
    // What the last user was given is kept before another is shown (what is typed in a box
    // reaches the row only with the post); a refused change keeps him selected. The post moves
    // nodes, so the chosen one is found again by its texts (its level node is gone when the post
    // emptied it).
    if (users_.isEditing()) {
        const QStringList chosen = pathOf(node);
        try {
            users_.post();
        } catch (...) {
            selectNode(selected_);
            throw;
        }
        node = nodeAt(chosen);
        selectNode(node ? node : selected_);
        node = selected_;
    }
    selected_ = node;
    const QVariant reference = node ? node->data(TreeReferenceRole) : QVariant();
    if (!reference.isValid()) {
        bindFields(false);
        return;
    }
    bindFields(true);
    users_.gotoBookmark(reference.value<db::Bookmark>());
    users_.edit();
}

void TMangerDlg::afterPost()
{
    // Removing the current node moves the view's current one: that is no choice of the user's.
    selecting_ = true;
    const auto done = qScopeGuard([this] { selecting_ = false; });
    if (!pathList_.isEmpty())
        RemoveTreePath(*tree_, pathList_, 0);
    QStandardItem* node = AddTreePath(*tree_, currentPath(), QVariant::fromValue(users_.bookmark()), true);
    pathList_.clear();
    UserTree->expandAll();
    selectNode(node);
}

void TMangerDlg::reject()
{
    if (ui::mayCloseWindow(
            *this, QStringLiteral("数据修改后还没有存盘，要保存吗？"),
            [this] { return users_.isEditing() && users_.isModified(); }, [this] { users_.post(); },
            [this] { users_.cancel(); }))
        QDialog::reject();
}

void TMangerDlg::TellDuplicateNames()
{
    const QStringList names = duplicateUserNames(DataModules().SysADOConnection);
    if (!names.isEmpty())
        ui::prompter().message(ui::MessageKind::Warning, duplicateUserNamesMessage(names));
}

void ShowUserManager()
{
    TMangerDlg dialog(QApplication::activeWindow());
    dialog.LoadUsers();
    dialog.TellDuplicateNames();
    ui::prompter().runModal(dialog);
}

} // namespace dorvex
