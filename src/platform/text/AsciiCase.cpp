/*
 * Copies the text and shifts only code units in a–z or A–Z by the fixed distance between the ASCII
 * cases, leaving every other unit, surrogates included, untouched.
 */
#include "platform/text/AsciiCase.h"

namespace dorvex::text {

QString asciiUpper(const QString& text)
{
    QString result = text;
    for (QChar& c : result)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return result;
}

QString asciiLower(const QString& text)
{
    QString result = text;
    for (QChar& c : result)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() - 'A' + 'a');
    return result;
}

} // namespace dorvex::text
