#include "app/UserRules.h"

#include "app/Login.h"
#include "platform/db/DataSet.h"
#include "platform/error/AppError.h"

namespace dorvex {

namespace {

const QString NameField = QStringLiteral("UserName");

// Names as login tells them apart: the list shows them, the lookup ignores letter case.
QString comparable(const QString& name)
{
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
    const db::Field* nameField = users.fieldByName(NameField);
    const QString name = nameField->asString();
    if (name.trimmed().isEmpty())
        throw AppError(EmptyUserNameMessage);
    // The row being edited is among the rows at its position; a new one is not yet.
    const int own = users.state() == db::DataSet::State::Edit ? users.recNo() - 1 : -1;
    const QString wanted = comparable(name);
    for (int row = 0; row < users.recordCount(); ++row) {
        if (row != own && comparable(users.valueAt(row, nameField->index()).toString()) == wanted)
            throw AppError(duplicateUserNameMessage(name));
    }
}

QString changedPassword(const QString& text)
{
    return typedPassword(text);
}

PasswordCheck checkPasswordChange(const QString& expectedOld, const QString& typedOld,
                                  const QString& typedNew, const QString& typedConfirmation)
{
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

} // namespace dorvex
