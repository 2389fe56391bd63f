/*
 * Normalises passwords for comparison and words the messages of failed logins, counting down from
 * LoginAttempts.
 */
#include "app/Login.h"

#include "platform/text/AsciiCase.h"

namespace dorvex {

using text::asciiUpper;

namespace {

QString trimSpaces(const QString& text)
{
    // Only the ASCII space is trimmed, unlike QString::trimmed, so tabs and other whitespace in a
    // typed password stay.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

QString typedPassword(const QString& text)
{
    return asciiUpper(trimSpaces(text));
}

QString storedPassword(const QString& text)
{
    return asciiUpper(text);
}

QString wrongPasswordCaption(int wrongAttempts)
{
    // With LoginAttempts at 3 and one wrong attempt, the caption says 2 chances remain.
    return QStringLiteral("提示：输入的密码有错误，你还有") + QString::number(LoginAttempts - wrongAttempts) +
           QStringLiteral("次登录机会！");
}

QString loginRefusedMessage(const QString& currentUserName)
{
    const QString refused = QStringLiteral("密码已经连续%1次输入错误，").arg(LoginAttempts);
    if (currentUserName.isEmpty())
        return refused + QStringLiteral("程序将退出！");
    return refused + QStringLiteral("仍由用户“%1”继续使用。").arg(currentUserName);
}

} // namespace dorvex
