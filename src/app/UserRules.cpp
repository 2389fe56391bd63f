/*
 * Holds the rules of the Users table shared by user management and start-up. Names are compared
 * trimmed and in capitals, and the same key serves the per-row check, the whole-table duplicate
 * scan and the decision whether the unique index may be created. The password-change helpers
 * compare passwords in their stored form and report the first mismatch, old before new.
 */
#include "app/UserRules.h"

#include "app/Login.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSet.h"
#include "platform/error/AppError.h"

#include <QSet>
#include <algorithm>

namespace dorvex {

namespace {

const QString NameField = QStringLiteral("UserName");
const QString UserNameIndex = QStringLiteral("Users_UserName");

// Names as login tells them apart: the list shows them, the lookup ignores letter case.
QString comparable(const QString& name)
{
    // E.g. " ann " and "ANN" both give "ANN".
    return name.trimmed().toUpper();
}

} // namespace

const QStringList& userLevelChoices()
{
    static const QStringList choices{QStringLiteral("管理员级"), QStringLiteral("操作员级"),
                                     QStringLiteral("查询用户")};
    return choices;
}

QString duplicateUserNameMessage(const QString& name)
{
    return QStringLiteral("已经有名为“%1”的用户，用户名称不能重复！").arg(name.trimmed());
}

void checkUserRow(const db::DataSet& users)
{
    const QString name = users.fieldByName(NameField)->asString();
    if (name.trimmed().isEmpty())
        throw AppError(EmptyUserNameMessage);
    // Only a row in Edit state has a bookmark to skip. An inserted row is compared with every
    // stored row, and a bookmark without a rowid skips nothing.
    const db::Bookmark own = users.state() == db::DataSet::State::Edit ? users.bookmark() : db::Bookmark();
    const auto rows = users.connection()->prepare(QStringLiteral("SELECT rowid, UserName FROM Users"));
    const QString wanted = comparable(name);
    // Every stored row is read and compared here, since the comparison is trimmed and case-blind.
    while (rows->step()) {
        const bool itself = !own.isNull() && own.hasRowid && rows->value(0).toLongLong() == own.rowid;
        if (!itself && comparable(rows->value(1).toString()) == wanted)
            throw AppError(duplicateUserNameMessage(name));
    }
}

QStringList duplicateUserNames(db::Connection& system)
{
    const auto rows = system.prepare(QStringLiteral("SELECT UserName FROM Users ORDER BY rowid"));
    QSet<QString> seen;
    QStringList twice;
    while (rows->step()) {
        const QString name = rows->value(0).toString();
        const QString key = comparable(name);
        // The first holder of a name only enters seen, the second adds its trimmed spelling, and
        // later ones are skipped as already listed. E.g. rows "ann", " ANN ", "Ann" give ["ANN"].
        if (seen.contains(key)) {
            const bool listed = std::any_of(twice.cbegin(), twice.cend(),
                                            [&key](const QString& n) { return comparable(n) == key; });
            if (!listed)
                twice.append(name.trimmed());
        }
        seen.insert(key);
    }
    return twice;
}

QString duplicateUserNamesMessage(const QStringList& names)
{
    return QStringLiteral("用户表中有名称重复的用户：%1。登录时无法区分他们，也无法给用户名称加上唯一约束。"
                          "请在用户管理中删除或改名，使每个名称只出现一次。")
        .arg(names.join(QStringLiteral("，")));
}

void ensureUserNameIndex(db::Connection& system)
{
    try {
        // With duplicates the unique index could not be built, so nothing is written.
        if (!duplicateUserNames(system).isEmpty())
            return;
        system.execute(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS ") + UserNameIndex +
                       QStringLiteral(" ON Users (UserName)"));
    } catch (const AppError&) {
        // A folder that cannot be written opens as before; the user manager's own check still
        // refuses a second name, and the administrator is told of duplicates there.
    }
}

QString changedPassword(const QString& text)
{
    return typedPassword(text);
}

PasswordCheck checkPasswordChange(const QString& expectedOld, const QString& typedOld,
                                  const QString& typedNew, const QString& typedConfirmation)
{
    // Old is checked first, so a wrong old password is reported even when new and confirmation
    // differ too.
    if (changedPassword(typedOld) != expectedOld)
        return PasswordCheck::OldMismatch;
    if (changedPassword(typedNew) != changedPassword(typedConfirmation))
        return PasswordCheck::NewMismatch;
    return PasswordCheck::Accepted;
}

QString passwordChangedMessage(const QString& userName)
{
    return userName + QStringLiteral("用户登录的口令已经被成功改变！\n");
}

QString emptyNewPasswordQuestion(const QString& userName)
{
    return QStringLiteral("新密码是空的：以后不输入密码也能以“%1”登录。\n确定要使用空密码吗？").arg(userName);
}

} // namespace dorvex
