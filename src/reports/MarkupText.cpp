#include "reports/MarkupText.h"

namespace dorvex::reports {

namespace {

bool xmlCanHold(char16_t c, bool pairedSurrogate)
{
    if (c == u'\t' || c == u'\n' || c == u'\r')
        return true;
    if (c < 0x20 || c == 0xFFFE || c == 0xFFFF)
        return false;
    return !QChar::isSurrogate(c) || pairedSurrogate;
}

} // namespace

QString escapedMarkup(const QString& text)
{
    QString out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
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
