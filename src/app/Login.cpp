#include "app/Login.h"

namespace dorvex {

namespace {

QString asciiUpper(QString text)
{
    for (QChar& c : text) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return text;
}

QString trimSpaces(const QString& text)
{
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
    return QStringLiteral("提示：输入的密码有错误，你还有") + QString::number(LoginAttempts - wrongAttempts) +
           QStringLiteral("次登录机会！");
}

} // namespace dorvex
