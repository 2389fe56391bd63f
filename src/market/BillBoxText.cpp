#include "market/BillBoxText.h"

#include "platform/text/ByteWidth.h"

namespace dorvex::market {

namespace {

bool isWordCharacter(QChar character)
{
    const char16_t code = character.unicode();
    return (code >= u'0' && code <= u'9') || (code >= u'A' && code <= u'Z') || (code >= u'a' && code <= u'z') ||
           code == u'.';
}

bool isAscii(QChar character)
{
    return character.unicode() < 0x80;
}

// The length (in UTF-16 units) of the token that starts at `start`. Every character outside
// ASCII counts as a Chinese character, GB2312's two bytes: its lead byte is never ASCII.
qsizetype tokenLength(const QString& text, qsizetype start)
{
    const QChar first = text.at(start);
    if (!isAscii(first))
        return first.isHighSurrogate() && start + 1 < text.size() && text.at(start + 1).isLowSurrogate() ? 2 : 1;
    qsizetype end = start;
    while (end < text.size()) {
        const QChar character = text.at(end);
        if (!isAscii(character))
            return end - start;
        ++end;
        if (!isWordCharacter(character))
            return end - start; // the blank or mark that ends the run belongs to it
        if (character == u'.' && (end >= text.size() || !isWordCharacter(text.at(end)) || text.at(end) == u'.'))
            return end - start;
    }
    return end - start;
}

} // namespace

QStringList billBoxLines(const QString& text, int width)
{
    QStringList lines;
    qsizetype position = 0;
    while (position < text.size()) {
        QString line;
        int lineWidth = 0;
        while (lineWidth < width && position < text.size()) {
            const qsizetype length = tokenLength(text, position);
            const QString token = text.mid(position, length);
            line += token;
            lineWidth += text::byteWidth(token);
            position += length;
        }
        if (line.isEmpty()) {
            // A width of 0 or less still takes a token a line, so that filling always ends.
            const qsizetype length = tokenLength(text, position);
            line = text.mid(position, length);
            position += length;
        }
        lines.append(line);
    }
    return lines;
}

} // namespace dorvex::market
