/*
 * Measures and fits text at a width of 1 per ASCII code point and 2 per any other. It walks whole
 * code points, so a surrogate pair counts once. cutToWidth keeps characters while they fit;
 * padRight, padLeft and fitLeft add blanks based on the measured width.
 */
#include "platform/text/ByteWidth.h"

#include <QList>

namespace dorvex::text {

namespace {

int widthOf(char32_t character)
{
    return character < 0x80 ? 1 : 2;
}

} // namespace

int byteWidth(const QString& text)
{
    int width = 0;
    // toUcs4 joins surrogate pairs, so a character beyond the basic plane counts 2, not 4.
    for (const char32_t character : text.toUcs4())
        width += widthOf(character);
    return width;
}

QString padRight(const QString& text, int width)
{
    return text + QString(qMax(0, width - byteWidth(text)), QLatin1Char(' '));
}

QString padLeft(const QString& text, int width)
{
    return QString(qMax(0, width - byteWidth(text)), QLatin1Char(' ')) + text;
}

QString cutToWidth(const QString& text, int width)
{
    int used = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        const bool pair =
            text.at(end).isHighSurrogate() && end + 1 < text.size() && text.at(end + 1).isLowSurrogate();
        const char32_t character =
            pair ? QChar::surrogateToUcs4(text.at(end), text.at(end + 1)) : text.at(end).unicode();
        // Example with width 3 on "a中文": a uses 1, 中 brings the total to 3, 文 would make 5, so
        // "a中" is kept.
        if (used + widthOf(character) > width)
            break;
        used += widthOf(character);
        end += pair ? 2 : 1;
    }
    return text.left(end);
}

QString fitLeft(const QString& text, int width)
{
    return padRight(cutToWidth(text, width), width);
}

} // namespace dorvex::text
