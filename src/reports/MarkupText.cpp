/*
 * Escapes text for HTML and XML in two passes. needsEscaping first scans for anything that might
 * change, and an untouched string is returned as it is. Otherwise the text is rebuilt one
 * character at a time: markup characters become references, and characters XML cannot hold become
 * U+FFFD.
 */
#include "reports/MarkupText.h"

#include <algorithm>

namespace dorvex::reports {

namespace {

// A surrogate is kept only when it belongs to a high-low pair.
bool xmlCanHold(char16_t c, bool pairedSurrogate)
{
    if (c == u'\t' || c == u'\n' || c == u'\r')
        return true;
    if (c < 0x20 || c == 0xFFFE || c == 0xFFFF)
        return false;
    return !QChar::isSurrogate(c) || pairedSurrogate;
}

// Flags every character the loop may change, and also some it keeps, such as tab, line feed and
// paired surrogates; those only cost a copy.
bool needsEscaping(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || u == u'&' || u == u'<' || u == u'>' || u == u'"' || u == u'\'' || QChar::isSurrogate(u) ||
           u >= 0xFFFE;
}

} // namespace

QString escapedMarkup(const QString& text)
{
    // Most values need nothing: they are kept as they are, without a copy.
    if (std::none_of(text.begin(), text.end(), needsEscaping))
        return text;
    QString out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // Each half of a valid pair is checked against its neighbour. Example: a high surrogate
        // followed by "x" is lone and becomes U+FFFD, and the "x" stays.
        const bool paired = (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ||
                            (QChar::isLowSurrogate(c) && i > 0 && text.at(i - 1).isHighSurrogate());
        switch (c) {
        case u'&':
            out += QLatin1String("&amp;");
            break;
        case u'<':
            out += QLatin1String("&lt;");
            break;
        case u'>':
            out += QLatin1String("&gt;");
            break;
        case u'"':
            out += QLatin1String("&quot;");
            break;
        case u'\'':
            out += QLatin1String("&#39;");
            break;
        // Written as a reference so an XML parser does not turn the carriage return into a line
        // feed.
        case u'\r':
            out += QLatin1String("&#13;");
            break;
        default:
            out += xmlCanHold(c, paired) ? QChar(c) : QChar(QChar::ReplacementCharacter);
        }
    }
    return out;
}

} // namespace dorvex::reports
