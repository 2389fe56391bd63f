#pragma once

#include <QStringList>

namespace dorvex {

namespace db {
class DataSet;
}

// The levels user management offers.
const QStringList& userLevelChoices();

inline const QString EmptyUserNameMessage = QStringLiteral("用户名称不能为空！");
// Two users whose names login cannot tell apart (blanks around, letter case) could never both
// log in: login finds a user by name.
QString duplicateUserNameMessage(const QString& name);

// Refuses the user row being edited or inserted in `users` (the Users table) when its name is empty
// or another row has it, compared as login compares names.
void checkUserRow(const db::DataSet& users);

// The password change.
inline const QString OldPasswordMismatchMessage = QStringLiteral("输入的新口令与旧口令不匹配，请重新输入。");
inline const QString NewPasswordMismatchMessage = QStringLiteral("新口令与确认新口令不匹配，请重新输入。");
enum class PasswordCheck { Accepted, OldMismatch, NewMismatch };
// expectedOld is the stored password, trimmed and in capitals; the typed ones are trimmed.
PasswordCheck checkPasswordChange(const QString& expectedOld, const QString& typedOld,
                                  const QString& typedNew, const QString& typedConfirmation);
// How a password is stored by the password change and expected by it: trimmed, in capitals.
QString changedPassword(const QString& text);
QString passwordChangedMessage(const QString& userName);

} // namespace dorvex
