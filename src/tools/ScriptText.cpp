/*
 * Text helpers behind the script editor's commands: per-line blank trimming, a forward search with
 * case and whole-word options, a replace-all built on that search, checking of a typed line
 * number, and building of the field-name line. Each function takes its input by const reference
 * and returns a new value. They share only the two character tests in the anonymous namespace.
 * replaceAllFrom calls findForward again after each match, so both follow the same match rules.
 */
#include "tools/ScriptText.h"

namespace dorvex::tools {

namespace {

bool isBlank(QChar c)
{
    // Any code point at or below 0x20 except the newline counts as blank, so tabs and a trailing
    // "\r" of a CRLF line are trimmed.
    return c.unicode() <= 0x20 && c != QLatin1Char('\n');
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

} // namespace

QString trimLines(const QString& text, TrimSide side)
{
    // split keeps empty pieces, so blank lines and a final line break survive the join unchanged.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        qsizetype start = 0;
        qsizetype end = line.size();
        if (side != TrimSide::Right)
            while (start < end && isBlank(line.at(start)))
                ++start;
        if (side != TrimSide::Left)
            while (end > start && isBlank(line.at(end - 1)))
                --end;
        line = line.mid(start, end - start);
    }
    return lines.join(QLatin1Char('\n'));
}

qsizetype findForward(const QString& text, const QString& pattern, qsizetype from, const FindOptions& options)
{
    if (pattern.isEmpty())
        return -1;
    const Qt::CaseSensitivity sensitivity = options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // A negative start is searched from 0.
    qsizetype at = std::max<qsizetype>(from, 0);
    while ((at = text.indexOf(pattern, at, sensitivity)) >= 0) {
        const qsizetype end = at + pattern.size();
        const bool wordBefore = at > 0 && isWordChar(text.at(at - 1));
        const bool wordAfter = end < text.size() && isWordChar(text.at(end));
        if (!options.wholeWord || (!wordBefore && !wordAfter))
            return at;
        // A whole-word miss moves on by one character, not past the match: "ab" in "xab ab" is
        // rejected at 1, and the next search from 2 finds it at 4.
        ++at;
    }
    return -1;
}

QString replaceAllFrom(const QString& text, const QString& pattern, const QString& replacement, qsizetype from,
                       const FindOptions& options, int& replaced)
{
    replaced = 0;
    // The text before from is copied as it is.
    QString result = text.left(from);
    qsizetype at = from;
    qsizetype match;
    while ((match = findForward(text, pattern, at, options)) >= 0) {
        result += QStringView(text).mid(at, match - at);
        result += replacement;
        // The search resumes in the original text after the match, never in result, so a
        // replacement that contains the pattern is not matched again.
        at = match + pattern.size();
        ++replaced;
    }
    result += QStringView(text).mid(at);
    return result;
}

std::optional<int> lineToGoTo(const QString& typed, int lineCount)
{
    bool ok = false;
    // Surrounding blanks are dropped first, so " 12 " gives 12, while "12a" or an empty entry
    // fails toInt.
    const int line = typed.trimmed().toInt(&ok);
    if (!ok || line < 1 || line > lineCount)
        return std::nullopt;
    return line;
}

QString fieldNameLine(const QStringList& fields, const QString& prefix, const QString& suffix,
                      const QString& separator)
{
    const QString before = prefix.trimmed().toUpper();
    const QString after = suffix.trimmed().toUpper();
    QStringList items;
    for (const QString& field : fields)
        items.append(before + field.toUpper() + after);
    return items.join(separator.trimmed().toUpper());
}

} // namespace dorvex::tools
