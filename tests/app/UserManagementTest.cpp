#include "app/DesktopDataFolder.h"

#include "app/Database.h"
#include "app/DatabaseFiles.h"
#include "app/StartUp.h"

#include "app/Login.h"
#include "app/TreeFunc.h"
#include "app/UserRules.h"
#include "app/forms/MangerDlg.h"
#include "app/forms/PassWordDlg.h"
#include "platform/db/Field.h"
#include "platform/error/AppError.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbNavigator.h"
#include "support/Typing.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

using namespace dorvex;

namespace {

// The tree as "level[user,user];level[...]", each user marked * when he carries a reference.
QString shape(QStandardItemModel& tree)
{
    QStringList levels;
    for (int row = 0; row < tree.rowCount(); ++row) {
        const QStandardItem* level = tree.item(row);
        QStringList users;
        for (int child = 0; child < level->rowCount(); ++child) {
            const QStandardItem* user = level->child(child);
            users.append(user->text() +
                         (user->data(TreeReferenceRole).isValid() ? QStringLiteral("*") : QString()));
        }
        levels.append(level->text() + QLatin1Char('[') + users.join(QLatin1Char(',')) + QLatin1Char(']'));
    }
    return levels.join(QLatin1Char(';'));
}

QStringList path(const char* level, const char* name)
{
    return {QString::fromUtf8(level), QString::fromUtf8(name)};
}

// The system database of the seed with its three users, as start-up leaves it.
class UserManagementTest : public DesktopDataFolder
{
protected:
    void SetUp() override
    {
        DesktopDataFolder::SetUp();
        SysParam.CurrentUser = {QStringLiteral("001"), QStringLiteral("管理员"), QStringLiteral("管理员级")};
    }

    QString stored(const QString& sql)
    {
        auto statement = modules.SysADOConnection.prepare(sql);
        return statement->step() ? statement->text(0) : QStringLiteral("<none>");
    }

    void sys(const QString& sql) { modules.SysADOConnection.execute(sql); }

    bool hasNameIndex()
    {
        return stored(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='index' AND "
                                     "name='Users_UserName'")) == QStringLiteral("1");
    }
};

} // namespace

TEST(TreeFunc, PathsAreAddedOnceRemovedWithTheirEmptyAncestorsAndSortedByText)
{
    QStandardItemModel tree;
    QStandardItem* b = AddTreePath(tree, path("L2", "b"), 1, false);
    AddTreePath(tree, path("L2", "a"), 2, false);
    AddTreePath(tree, path("L1", "c"), 3, false);
    // A second user of the same level and name shares the node; only the first carries his row.
    EXPECT_EQ(AddTreePath(tree, path("L2", "b"), 4, false), b);
    EXPECT_EQ(b->data(TreeReferenceRole).toInt(), 1);
    EXPECT_EQ(shape(tree), QStringLiteral("L2[b*,a*];L1[c*]"));
    EXPECT_EQ(tree.item(0)->data(TreeStateImageRole).toInt(), 1);
    EXPECT_EQ(b->data(TreeStateImageRole).toInt(), 2);
    EXPECT_FALSE(tree.item(0)->data(TreeReferenceRole).isValid());

    SortTree(tree);
    EXPECT_EQ(shape(tree), QStringLiteral("L1[c*];L2[a*,b*]"));
    // With the sort flag the new node's siblings are sorted; without it, it goes last.
    AddTreePath(tree, path("L2", "0"), 5, true);
    AddTreePath(tree, path("L0", "z"), 6, false);
    EXPECT_EQ(shape(tree), QStringLiteral("L1[c*];L2[0*,a*,b*];L0[z*]"));
    EXPECT_EQ(FindTreeChild(tree, nullptr, QStringLiteral("L2"))->rowCount(), 3);
    EXPECT_EQ(FindTreeChild(tree, nullptr, QStringLiteral("l2")), nullptr); // exact text only

    RemoveTreePath(tree, path("L1", "c"), 0); // the level left empty goes too
    RemoveTreePath(tree, path("L2", "a"), 0); // the level keeps its other users
    EXPECT_EQ(shape(tree), QStringLiteral("L2[0*,b*];L0[z*]"));
    RemoveTreePath(tree, path("L0", "z"), 1); // not below depth 1: the empty level stays
    EXPECT_EQ(shape(tree), QStringLiteral("L2[0*,b*];L0[]"));
    // FindTreePath makes a missing path, without a reference.
    EXPECT_EQ(FindTreePath(tree, path("", "x"))->text(), QStringLiteral("x"));
    EXPECT_EQ(shape(tree), QStringLiteral("L2[0*,b*];L0[];[x]"));
}

TEST(PasswordChangeRules, OldComparesWithoutCaseNewMustMatchItsConfirmationAndIsStoredInCapitals)
{
    const QString expected = changedPassword(QStringLiteral(" abc "));
    EXPECT_EQ(expected, QStringLiteral("ABC"));
    const struct
    {
        const char *old, *fresh, *confirmation;
        PasswordCheck result;
    } cases[] = {
        {"ABC", "NEW", "NEW", PasswordCheck::Accepted},    {"abc ", "new", " NEW", PasswordCheck::Accepted},
        {"ABD", "NEW", "NEW", PasswordCheck::OldMismatch}, {"", "", "", PasswordCheck::OldMismatch},
        {"ABC", "NEW", "NEX", PasswordCheck::NewMismatch}, {"ABC", "", "", PasswordCheck::Accepted},
    };
    for (const auto& c : cases)
        EXPECT_EQ(checkPasswordChange(expected, QString::fromUtf8(c.old), QString::fromUtf8(c.fresh),
                                      QString::fromUtf8(c.confirmation)),
                  c.result)
            << c.old << "/" << c.fresh << "/" << c.confirmation;
    EXPECT_EQ(passwordChangedMessage(QStringLiteral("管理员")),
              QStringLiteral("管理员用户登录的口令已经被成功改变！\n"));
}

TEST_F(UserManagementTest, TheTreeFollowsReLevelRenameNewAndDeletedUsers)
{
    TMangerDlg dialog;
    dialog.LoadUsers();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("用户管理"));
    EXPECT_EQ(shape(dialog.tree()), QStringLiteral("操作员级[操作员*];查询用户[查询员*];管理员级[管理员*]"));
    EXPECT_EQ(dialog.YHLX_Box->count(), 3);

    // A level node shows nothing; a user node shows his row and starts editing it.
    ASSERT_TRUE(dialog.selectUser({QStringLiteral("操作员级")}));
    EXPECT_EQ(dialog.YHMC_Edit->text(), QString());
    ASSERT_TRUE(dialog.selectUser(path("操作员级", "操作员")));
    EXPECT_EQ(dialog.YHMC_Edit->text(), QStringLiteral("操作员"));
    EXPECT_EQ(dialog.PASS_Edit->text(), QStringLiteral("oper"));
    EXPECT_EQ(dialog.PASS_Edit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog.users().state(), db::DataSet::State::Edit);

    // The last operator becomes a query user: his node moves and the operators' level goes.
    dialog.users().fieldByName(QStringLiteral("UserType"))->setValue(QStringLiteral("查询用户"));
    dialog.Navigator->doAction(ui::DbNavigator::Button::Post);
    EXPECT_EQ(shape(dialog.tree()), QStringLiteral("查询用户[操作员*,查询员*];管理员级[管理员*]"));
    EXPECT_EQ(dialog.UserTree->currentIndex().data().toString(), QStringLiteral("操作员"));

    // Renamed by typing, then another user chosen: the change is kept and the node renamed.
    ASSERT_TRUE(dialog.selectUser(path("查询用户", "操作员")));
    dialog.YHMC_Edit->setFocus();
    dialog.YHMC_Edit->selectAll();
    QTest::keyClicks(dialog.YHMC_Edit, QStringLiteral("O'Brien"));
    ASSERT_TRUE(dialog.selectUser(path("管理员级", "管理员")));
    EXPECT_EQ(shape(dialog.tree()), QStringLiteral("查询用户[O'Brien*,查询员*];管理员级[管理员*]"));
    EXPECT_EQ(dialog.UserTree->currentIndex().data().toString(), QStringLiteral("管理员"));
    EXPECT_EQ(stored(QStringLiteral("SELECT UserType FROM Users WHERE UserName = 'O''Brien'")),
              QStringLiteral("查询用户"));

    // A new user starts on the lowest level.
    dialog.Navigator->doAction(ui::DbNavigator::Button::Insert);
    dialog.users().fieldByName(QStringLiteral("UserName"))->setValue(QStringLiteral("新人"));
    dialog.Navigator->doAction(ui::DbNavigator::Button::Post);
    EXPECT_EQ(shape(dialog.tree()), QStringLiteral("查询用户[O'Brien*,新人*,查询员*];管理员级[管理员*]"));

    // A user without a level sits under a level with an empty caption.
    ASSERT_TRUE(dialog.selectUser(path("查询用户", "新人")));
    dialog.users().fieldByName(QStringLiteral("UserType"))->setValue(QString());
    dialog.Navigator->doAction(ui::DbNavigator::Button::Post);
    EXPECT_EQ(shape(dialog.tree()), QStringLiteral("[新人*];查询用户[O'Brien*,查询员*];管理员级[管理员*]"));

    // Deleted after the question: his node goes, and the level left empty with it.
    ASSERT_TRUE(dialog.selectUser(path("", "新人")));
    dialog.Navigator->doAction(ui::DbNavigator::Button::Cancel);
    prompter.answer(ui::Answer::Ok);
    dialog.Navigator->doAction(ui::DbNavigator::Button::Delete);
    EXPECT_EQ(shape(dialog.tree()), QStringLiteral("查询用户[O'Brien*,查询员*];管理员级[管理员*]"));
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Users")), QStringLiteral("3"));
}

TEST_F(UserManagementTest, KeysWalkTheBoxesAddAUserAndEscAsksAboutAnUnsavedChange)
{
    TMangerDlg dialog;
    dialog.LoadUsers();
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(dialog.selectUser(path("操作员级", "操作员")));
    QTest::qWait(0); // the tree hands the choice on once the event loop runs

    // Enter leaves the name for the password box: the password is not typed onto the name.
    dialog.YHMC_Edit->setFocus();
    dialog.YHMC_Edit->selectAll();
    test::typeText(dialog.YHMC_Edit, QStringLiteral("小王"));
    QTest::keyClick(dialog.YHMC_Edit, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dialog.PASS_Edit);
    QTest::keyClicks(dialog.PASS_Edit, QStringLiteral("x"));
    EXPECT_EQ(dialog.YHMC_Edit->text(), QStringLiteral("小王"));

    // Esc with the change unsaved asks; Cancel keeps the window and what was typed.
    prompter.answer(ui::Answer::Cancel);
    QTest::keyClick(dialog.PASS_Edit, Qt::Key_Escape);
    ASSERT_EQ(prompter.prompts().size(), 1);
    EXPECT_EQ(prompter.prompts().front().buttons, ui::Buttons::YesNoCancel);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.YHMC_Edit->text(), QStringLiteral("小王"));
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Users WHERE UserName = '小王'")), QStringLiteral("0"));

    // Yes saves it; Enter on the focused + adds a user on the lowest level.
    prompter.answer(ui::Answer::Yes);
    QTest::keyClick(dialog.PASS_Edit, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    // Entering the masked box selected the old password: what is typed replaces it.
    EXPECT_EQ(stored(QStringLiteral("SELECT PassWord FROM Users WHERE UserName = '小王'")), QStringLiteral("x"));

    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QToolButton* add = dialog.Navigator->button(ui::DbNavigator::Button::Insert);
    add->setFocus();
    QTest::keyClick(add, Qt::Key_Return);
    EXPECT_EQ(dialog.users().state(), db::DataSet::State::Insert);
    EXPECT_EQ(dialog.YHLX_Box->currentText(), QStringLiteral("查询用户"));
    dialog.users().cancel();
}

TEST_F(UserManagementTest, AnEmptyOrSecondNameIsRefusedAndTheTreeStaysAsItWas)
{
    TMangerDlg dialog;
    dialog.LoadUsers();
    const QString before = shape(dialog.tree());
    const struct
    {
        const char* name;
        QString message;
    } cases[] = {
        {"  ", EmptyUserNameMessage},
        {"管理员", duplicateUserNameMessage(QStringLiteral("管理员"))},
        {" 查询员 ", duplicateUserNameMessage(QStringLiteral("查询员"))},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(dialog.selectUser(path("操作员级", "操作员")));
        dialog.users().fieldByName(QStringLiteral("UserName"))->setValue(QString::fromUtf8(c.name));
        try {
            dialog.Navigator->doAction(ui::DbNavigator::Button::Post);
            ADD_FAILURE() << "stored " << c.name;
        } catch (const AppError& error) {
            EXPECT_EQ(error.message(), c.message);
        }
        EXPECT_EQ(dialog.users().state(), db::DataSet::State::Edit);
        EXPECT_EQ(shape(dialog.tree()), before);
        dialog.Navigator->doAction(ui::DbNavigator::Button::Cancel);
    }
    // Letter case does not make a second name.
    dialog.Navigator->doAction(ui::DbNavigator::Button::Insert);
    dialog.users().fieldByName(QStringLiteral("UserName"))->setValue(QStringLiteral("Admin"));
    dialog.Navigator->doAction(ui::DbNavigator::Button::Post);
    dialog.Navigator->doAction(ui::DbNavigator::Button::Insert);
    dialog.users().fieldByName(QStringLiteral("UserName"))->setValue(QStringLiteral("ADMIN"));
    EXPECT_THROW(dialog.Navigator->doAction(ui::DbNavigator::Button::Post), AppError);
    // Saving a user unchanged is no second name of himself.
    dialog.Navigator->doAction(ui::DbNavigator::Button::Cancel);
    ASSERT_TRUE(dialog.selectUser(path("管理员级", "管理员")));
    EXPECT_NO_THROW(dialog.Navigator->doAction(ui::DbNavigator::Button::Post));
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Users")), QStringLiteral("4"));
}

TEST_F(UserManagementTest, PasswordChangeChecksTheOldOneAndStoresTheNewTrimmedInCapitals)
{
    TPassWordDlg dialog;
    dialog.LoadUser();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("修改密码"));
    EXPECT_EQ(dialog.UserNameLabel->text(), QStringLiteral("管理员"));
    EXPECT_EQ(dialog.OldEdit->echoMode(), QLineEdit::Password);
    QTest::keyClicks(dialog.OldEdit, QStringLiteral("adm"));
    EXPECT_EQ(dialog.OldEdit->text(), QStringLiteral("ADM"));

    // A wrong old password empties all three.
    dialog.NewEdit->setText(QStringLiteral("NEW"));
    dialog.ConfirmEdit->setText(QStringLiteral("NEW"));
    try {
        dialog.OkBtnClick();
        ADD_FAILURE() << "accepted a wrong old password";
    } catch (const AppError& error) {
        EXPECT_EQ(error.message(), OldPasswordMismatchMessage);
    }
    for (const QLineEdit* box : {dialog.OldEdit, dialog.NewEdit, dialog.ConfirmEdit})
        EXPECT_TRUE(box->text().isEmpty());

    // A confirmation that differs empties the two new ones only.
    dialog.OldEdit->setText(QStringLiteral("ADMIN"));
    dialog.NewEdit->setText(QStringLiteral("NEW"));
    dialog.ConfirmEdit->setText(QStringLiteral("NEX"));
    EXPECT_THROW(dialog.OkBtnClick(), AppError);
    EXPECT_EQ(dialog.OldEdit->text(), QStringLiteral("ADMIN"));
    EXPECT_TRUE(dialog.NewEdit->text().isEmpty());
    EXPECT_EQ(stored(QStringLiteral("SELECT PassWord FROM Users WHERE UserName = '管理员'")),
              QStringLiteral("admin"));

    dialog.NewEdit->setText(QStringLiteral(" n'w "));
    dialog.ConfirmEdit->setText(QStringLiteral("N'W"));
    prompter.answer(ui::Answer::Ok);
    dialog.OkBtnClick();
    EXPECT_EQ(prompter.messages(), QStringList{passwordChangedMessage(QStringLiteral("管理员"))});
    EXPECT_EQ(prompter.prompts().front().caption, QStringLiteral("提示信息"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(stored(QStringLiteral("SELECT PassWord FROM Users WHERE UserName = '管理员'")),
              QStringLiteral("N'W"));
    // Login compares in capitals: the new password opens it typed either way.
    EXPECT_EQ(typedPassword(QStringLiteral("n'w")), storedPassword(QStringLiteral("N'W")));

    // Empty new and confirmation store an empty password.
    TPassWordDlg again;
    again.LoadUser();
    again.OldEdit->setText(QStringLiteral("n'w"));
    prompter.answer(ui::Answer::Yes).answer(ui::Answer::Ok);
    again.OkBtnClick();
    EXPECT_EQ(stored(QStringLiteral("SELECT PassWord FROM Users WHERE UserName = '管理员'")), QString());
}

TEST_F(UserManagementTest, EnterWalksThePasswordBoxesAndAnEmptyNewOneIsAskedFirst)
{
    TPassWordDlg dialog;
    dialog.LoadUser();
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    dialog.OldEdit->setFocus();
    QTest::keyClicks(dialog.OldEdit, QStringLiteral("admin"));
    // Enter in each box only moves on: nothing is asked or stored before 确定 is reached.
    for (QWidget* next : {static_cast<QWidget*>(dialog.NewEdit), static_cast<QWidget*>(dialog.ConfirmEdit),
                          static_cast<QWidget*>(dialog.OkBtn)}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
    EXPECT_TRUE(prompter.prompts().isEmpty());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    // Enter on 确定 presses it; an empty new password is named in a question that defaults to No.
    prompter.answer(ui::Answer::No);
    QTest::keyClick(dialog.OkBtn, Qt::Key_Return);
    ASSERT_EQ(prompter.prompts().size(), 1);
    EXPECT_EQ(prompter.prompts().front().text, emptyNewPasswordQuestion(QStringLiteral("管理员")));
    EXPECT_EQ(prompter.prompts().front().buttons, ui::Buttons::YesNoDefaultNo);
    EXPECT_FALSE(dialog.isHidden() || dialog.result() == QDialog::Accepted);
    EXPECT_EQ(QApplication::focusWidget(), dialog.NewEdit);
    EXPECT_EQ(stored(QStringLiteral("SELECT PassWord FROM Users WHERE UserName = '管理员'")),
              QStringLiteral("admin"));

    prompter.answer(ui::Answer::Yes).answer(ui::Answer::Ok);
    dialog.OkBtn->setFocus();
    QTest::keyClick(dialog.OkBtn, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(stored(QStringLiteral("SELECT PassWord FROM Users WHERE UserName = '管理员'")), QString());
}

TEST_F(UserManagementTest, APasswordWithOtherLettersThanAsciiCanBeChangedAsTyped)
{
    // Stored as user management took it; login compares it in ASCII capitals.
    modules.SysADOConnection.execute(
        QStringLiteral("UPDATE Users SET PassWord = ? WHERE UserName = '管理员'"), {QStringLiteral("é密a")});
    ASSERT_EQ(typedPassword(QStringLiteral("é密A")), storedPassword(QStringLiteral("é密a")));

    TPassWordDlg dialog;
    dialog.LoadUser();
    test::typeText(dialog.OldEdit, QStringLiteral("é密a"));
    test::typeText(dialog.NewEdit, QStringLiteral("ñx"));
    test::typeText(dialog.ConfirmEdit, QStringLiteral("ñx"));
    EXPECT_EQ(dialog.OldEdit->text(), QStringLiteral("é密A"));
    EXPECT_EQ(dialog.NewEdit->text(), QStringLiteral("ñX"));

    prompter.answer(ui::Answer::Ok);
    dialog.OkBtnClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const QString saved = stored(QStringLiteral("SELECT PassWord FROM Users WHERE UserName = '管理员'"));
    EXPECT_EQ(saved, QStringLiteral("ñX"));
    EXPECT_EQ(typedPassword(QStringLiteral("ñx")), storedPassword(saved)) << "logs in as typed";
}

TEST_F(UserManagementTest, ANameAnotherAdministratorAddedMeanwhileIsRefused)
{
    db::Connection other;
    OpenJetDatabase(other, dataFile(SystemDatabaseFile), SystemDatabasePassword);
    const struct
    {
        const char* theirs; // added by the other program after the manager read the users
        const char* mine;
        bool rename; // mine renames 操作员 rather than adding a user
    } cases[] = {
        {"新人", "新人", false},
        {"新人", " 新人 ", false},
        {"Newbie", "NEWBIE", false},
        {"新人", "新人", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mine) + (c.rename ? " renamed" : " added"));
        TMangerDlg dialog;
        dialog.LoadUsers();
        other.execute(
            QStringLiteral("DELETE FROM Users WHERE UserName NOT IN ('管理员', '操作员', '查询员')"));
        other.execute(
            QStringLiteral("INSERT INTO Users (UserName, PassWord, UserType) VALUES (?, 'x', '操作员级')"),
            {QString::fromUtf8(c.theirs)});
        if (c.rename)
            ASSERT_TRUE(dialog.selectUser(path("操作员级", "操作员")));
        else
            dialog.Navigator->doAction(ui::DbNavigator::Button::Insert);
        dialog.users().fieldByName(QStringLiteral("UserName"))->setValue(QString::fromUtf8(c.mine));
        try {
            dialog.Navigator->doAction(ui::DbNavigator::Button::Post);
            ADD_FAILURE() << "stored a second " << c.mine;
        } catch (const AppError& error) {
            EXPECT_EQ(error.message(), duplicateUserNameMessage(QString::fromUtf8(c.mine)));
        }
        EXPECT_TRUE(dialog.users().isEditing());
        EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Users")), QStringLiteral("4"));
        EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Users WHERE UserName='操作员'")),
                  QStringLiteral("1"));
        dialog.Navigator->doAction(ui::DbNavigator::Button::Cancel);
    }
}

TEST_F(UserManagementTest, AnOlderFileGetsTheNameIndexOnOpenUnlessNamesAreTakenTwice)
{
    EXPECT_TRUE(hasNameIndex()) << "a new file has it";
    sys(QStringLiteral("DROP INDEX Users_UserName"));
    sys(QStringLiteral("INSERT INTO Users (UserName, PassWord, UserType) VALUES ('管理员', 'x', '操作员级'), "
                       "('Oper', 'y', '操作员级'), ('OPER ', 'z', '查询用户')"));

    // Opened as before, nothing changed; the administrator is told when he opens user management.
    OpenSystemDatabase(modules);
    EXPECT_FALSE(hasNameIndex());
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Users")), QStringLiteral("6"));
    {
        TMangerDlg dialog;
        dialog.LoadUsers();
        prompter.answer(ui::Answer::Ok);
        dialog.TellDuplicateNames();
        EXPECT_EQ(prompter.messages(),
                  QStringList{duplicateUserNamesMessage({QStringLiteral("管理员"), QStringLiteral("OPER")})});
    }

    // Once the names are single, the next open makes the index, and the engine refuses a second name.
    sys(QStringLiteral("DELETE FROM Users WHERE PassWord IN ('x', 'z')"));
    OpenSystemDatabase(modules);
    EXPECT_TRUE(hasNameIndex());
    EXPECT_THROW(sys(QStringLiteral("INSERT INTO Users (UserName) VALUES ('Oper')")), AppError);
}
