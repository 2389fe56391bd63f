#pragma once

#include <QStringList>

namespace dorvex {

namespace db {
class Connection;
class DataSet;
} // namespace db

// The levels user management offers.
const QStringList& userLevelChoices();

inline const QString EmptyUserNameMessage = QStringLiteral("用户名称不能为空！");
// Two users whose names login cannot tell apart (blanks around, letter case) could never both
// log in: login finds a user by name.
QString duplicateUserNameMessage(const QString& name);

// Refuses the user row being edited or inserted in `users` (the Users table) when its name is empty
// or another row in the database has it, compared as login compares names. Another administrator
// may have added users since the rows were read: run it in the transaction that writes the row.
void checkUserRow(const db::DataSet& users);

// The names more than one user has, as login compares them, each once; empty when all differ.
QStringList duplicateUserNames(db::Connection& system);
// Said to the administrator when user management opens on a file with such names.
QString duplicateUserNamesMessage(const QStringList& names);
// Files made before the user names had a unique index get it on open, when no name is taken
// twice. Otherwise (duplicates, a read-only folder) the file stays exactly as it was.
void ensureUserNameIndex(db::Connection& system);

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
// Asked before an empty new password is stored: anyone could then log in as the user.
QString emptyNewPasswordQuestion(const QString& userName);

} // namespace dorvex
