#include "app/TextHelpers.h"

#include "platform/error/AppError.h"

#include <QStringList>

namespace dorvex {

namespace {

bool isQuote(QChar c)
{
    return c == QLatin1Char('\'') || c == QLatin1Char('"');
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isHexDigit(QChar c)
{
    return isAsciiDigit(c) || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'));
}

// End of a character code "#[+-](digits|$hexdigits)" starting at `pos`, or `pos` when there is none.
qsizetype characterCodeEnd(const QString& text, qsizetype pos)
{
    qsizetype i = pos + 1;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    const bool hex = i < text.size() && text.at(i) == QLatin1Char('$');
    if (hex)
        ++i;
    const qsizetype digitsStart = i;
    while (i < text.size() && (hex ? isHexDigit(text.at(i)) : isAsciiDigit(text.at(i))))
        ++i;
    return i > digitsStart ? i : pos;
}

// End of the literal sequence that starts with a quote at `pos`.
qsizetype literalEnd(const QString& text, qsizetype pos)
{
    qsizetype i = pos;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (isQuote(c)) {
            const qsizetype close = text.indexOf(c, i + 1);
            i = close < 0 ? text.size() : close + 1;
        } else if (c == QLatin1Char('#') && characterCodeEnd(text, i) > i) {
            i = characterCodeEnd(text, i);
        } else if (c == QLatin1Char('^') && i + 1 < text.size() &&
                   (isAsciiLetter(text.at(i + 1)) || text.at(i + 1) == QLatin1Char('_'))) {
            i += 2;
        } else {
            break;
        }
    }
    return i;
}

// Each replacement in the restart loop either shortens the text or may grow it without end
// for some unusual pairs; this bounds the work instead of hanging.
constexpr qsizetype MaximumReplacements = 10'000'000;

} // namespace

QString ReplaceAll(const QString& text, const QString& search, const QString& replacement)
{
    if (search.isEmpty())
        return text;
    if (replacement.contains(search)) {
        QString once = text;
        return once.replace(search, replacement);
    }
    QString result = text;
    qsizetype from = 0;
    for (qsizetype count = 0;; ++count) {
        const qsizetype found = result.indexOf(search, from);
        if (found < 0)
            return result;
        if (count == MaximumReplacements)
            throw AppError(QStringLiteral("替换“%1”为“%2”无法结束").arg(search, replacement));
        result.replace(found, search.size(), replacement);
        // Nothing before this point changed, so an earlier match can only overlap the replacement.
        from = qMax<qsizetype>(0, found - search.size() + 1);
    }
}

QString DelimitedItem(const QString& text, const QString& delimiter, int index)
{
    QStringList items;
    qsizetype itemStart = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        if (!delimiter.isEmpty() && QStringView(text).mid(i).startsWith(delimiter)) {
            items += text.mid(itemStart, i - itemStart);
            i += delimiter.size();
            itemStart = i;
        } else if (isQuote(text.at(i))) {
            i = literalEnd(text, i);
        } else {
            ++i;
        }
    }
    items += text.mid(itemStart);
    return items.at(qBound(0, index, int(items.size()) - 1));
}

} // namespace dorvex
