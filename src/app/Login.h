#pragma once

#include <QString>

namespace dorvex {

// The built-in developer entry, reached through the placeholder of the user list.
inline const QString DeveloperPassPhrase = QStringLiteral("KQWRMXTP5804");
inline const QString LoginPlaceholder = QStringLiteral("请选择用户");
inline const QString DeveloperUserName = QStringLiteral("系统开发员");
inline const QString DeveloperLevel = QStringLiteral("开发员级");
inline constexpr int LoginAttempts = 3;

// Passwords compare without regard to ASCII case. A typed password is trimmed of spaces;
// a stored one is not, so a stored password with surrounding spaces never matches.
QString typedPassword(const QString& text);
QString storedPassword(const QString& text);

// The caption after a wrong attempt: how many attempts are left. The dialog shows it too.
QString wrongPasswordCaption(int wrongAttempts);

// Said after the last wrong attempt, before the dialog closes. With nobody logged in yet
// (the start-up) the program ends; otherwise the user logged in stays.
QString loginRefusedMessage(const QString& currentUserName);

} // namespace dorvex
