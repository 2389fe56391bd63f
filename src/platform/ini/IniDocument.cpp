/*
 * Holds an INI file as lines that keep their original bytes and line endings. toBytes writes lines
 * that were not edited back byte for byte and encodes only lines added or replaced. parse decides
 * once whether the file is UTF-8 (a BOM, or non-ASCII bytes detected as UTF-8) or GB, and lookups
 * and edits then work on the decoded text. A section runs from its header to the next header;
 * section and key names compare without regard to case, and the first match wins. New lines end
 * with the first line's ending.
 */
#include "platform/ini/IniDocument.h"

#include "platform/text/GbCodec.h"
#include "platform/text/TextFileDecoding.h"

namespace dorvex::ini {

namespace {

const QByteArray Utf8Mark = QByteArrayLiteral("\xEF\xBB\xBF");

// Blanks around names and values include control characters: a stray NUL or tab from an
// editor must not hide a key.
bool isBlank(QChar c)
{
    // Any code unit up to the space, NUL and tab included, counts as a blank.
    return c.unicode() <= u' ' || c.isSpace();
}

QString trimBlanks(QStringView text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isBlank(text[first]))
        ++first;
    while (last > first && isBlank(text[last - 1]))
        --last;
    return text.mid(first, last - first).toString();
}

bool isSectionHeader(const QString& line)
{
    return trimBlanks(line).startsWith(QLatin1Char('['));
}

QString sectionName(const QString& header)
{
    const QString trimmed = trimBlanks(header);
    const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
    // "[ Main ]x" gives "Main": the text between '[' and the first ']', trimmed. A header without
    // ']' takes the rest of the line.
    return trimBlanks(close < 0 ? QStringView(trimmed).mid(1) : QStringView(trimmed).mid(1, close - 1));
}

// A "key=value" line; comments (";") and lines without "=" hold no entry.
bool isEntry(const QString& line)
{
    // A commented line is never an entry, even when it holds '='.
    return !trimBlanks(line).startsWith(QLatin1Char(';')) && line.contains(QLatin1Char('='));
}

QString entryKey(const QString& line)
{
    // The key ends at the first '=', so "a=b=c" gives key "a" and value "b=c".
    return trimBlanks(QStringView(line).left(line.indexOf(QLatin1Char('='))));
}

QString entryValue(const QString& line)
{
    return trimBlanks(QStringView(line).mid(line.indexOf(QLatin1Char('=')) + 1));
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool hasNonAscii(const QByteArray& bytes)
{
    for (const char byte : bytes) {
        if (static_cast<unsigned char>(byte) >= 0x80)
            return true;
    }
    return false;
}

} // namespace

IniDocument IniDocument::parse(const QByteArray& bytes)
{
    IniDocument document;
    // The BOM is cut from the lines and added back by toBytes.
    document.byteOrderMark_ = bytes.startsWith(Utf8Mark);
    const QByteArray body = document.byteOrderMark_ ? bytes.mid(Utf8Mark.size()) : bytes;
    // A file of ASCII bytes only, with no BOM, counts as GB, so non-ASCII text added later is
    // written in GB.
    document.utf8_ = document.byteOrderMark_ ||
                     (hasNonAscii(body) && text::detectTextEncoding(body) == text::TextEncoding::Utf8);

    for (qsizetype start = 0; start < body.size();) {
        qsizetype end = start;
        while (end < body.size() && body[end] != '\n' && body[end] != '\r')
            ++end;
        qsizetype next = end;
        if (next < body.size())
            next += body[next] == '\r' && next + 1 < body.size() && body[next + 1] == '\n' ? 2 : 1;
        Line line;
        line.raw = body.mid(start, end - start);
        line.ending = body.mid(end, next - end);
        line.text = document.utf8_ ? QString::fromUtf8(line.raw) : text::decodeGb(line.raw);
        // Only the first line can set the newline, and only when it ends with one.
        if (document.lines_.isEmpty() && !line.ending.isEmpty())
            document.newline_ = line.ending;
        document.lines_.append(std::move(line));
        start = next;
    }
    return document;
}

QByteArray IniDocument::encode(const QString& text) const
{
    return utf8_ ? text.toUtf8() : text::encodeGb(text);
}

QByteArray IniDocument::toBytes() const
{
    QByteArray bytes = byteOrderMark_ ? Utf8Mark : QByteArray();
    for (const Line& line : lines_)
        bytes += (line.changed ? encode(line.text) : line.raw) + line.ending;
    return bytes;
}

void IniDocument::insertLine(qsizetype at, const QString& text)
{
    // A last line without its line end gets one before anything follows it.
    if (at == lines_.size() && !lines_.isEmpty() && lines_.last().ending.isEmpty())
        lines_.last().ending = newline_;
    // The new line is written from its text with the file's newline, because it has no raw bytes.
    lines_.insert(at, Line{text, QByteArray(), newline_, true});
}

void IniDocument::replaceLine(qsizetype at, const QString& text)
{
    lines_[at].text = text;
    // The line keeps its own ending; only its content is encoded again.
    lines_[at].raw.clear();
    lines_[at].changed = true;
}

IniDocument::Range IniDocument::findSection(const QString& section) const
{
    Range range;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        if (!isSectionHeader(lines_.at(i).text))
            continue;
        // Once the header is found, the next header of any name ends the range, so a later section
        // with the same name is not reached here.
        if (range.header >= 0) {
            range.end = i;
            return range;
        }
        if (sameName(sectionName(lines_.at(i).text), section))
            range.header = i;
    }
    // A section with no later header runs to the end of the file.
    if (range.header >= 0)
        range.end = lines_.size();
    return range;
}

qsizetype IniDocument::findKey(const Range& range, const QString& key) const
{
    for (qsizetype i = range.header + 1; i < range.end; ++i) {
        if (isEntry(lines_.at(i).text) && sameName(entryKey(lines_.at(i).text), key))
            return i;
    }
    return -1;
}

std::optional<QString> IniDocument::value(const QString& section, const QString& key) const
{
    const Range range = findSection(section);
    // A missing section or key gives nullopt; a key present with nothing after '=' gives an empty
    // string.
    const qsizetype line = range.header < 0 ? -1 : findKey(range, key);
    if (line < 0)
        return std::nullopt;
    return entryValue(lines_.at(line).text);
}

QStringList IniDocument::sectionEntries(const QString& section) const
{
    QStringList entries;
    const Range range = findSection(section);
    for (qsizetype i = range.header + 1; range.header >= 0 && i < range.end; ++i) {
        const QString& text = lines_.at(i).text;
        if (isEntry(text))
            entries += entryKey(text) + QLatin1Char('=') + entryValue(text);
    }
    return entries;
}

void IniDocument::setValue(const QString& section, const QString& key, const QString& value)
{
    const Range range = findSection(section);
    if (range.header < 0) {
        // A blank line between sections, as people write them by hand.
        if (!lines_.isEmpty() && !trimBlanks(lines_.last().text).isEmpty())
            insertLine(lines_.size(), QString());
        // A section not found is added at the end of the file, with its one entry.
        insertLine(lines_.size(), QLatin1Char('[') + section + QLatin1Char(']'));
        insertLine(lines_.size(), key + QLatin1Char('=') + value);
        return;
    }
    const qsizetype existing = findKey(range, key);
    if (existing >= 0) {
        // Keeps the key's spelling and case from the file, and replaces everything after '='.
        replaceLine(existing, entryKey(lines_.at(existing).text) + QLatin1Char('=') + value);
        return;
    }
    // After the section's last non-blank line, so that the blank line before the next
    // section stays where it is.
    qsizetype insertAt = range.end;
    // With the header at 2, an entry at 3, a blank at 4 and the next header at 5: end is 5, the
    // loop steps back to 4, and the new entry goes in at 4, ahead of the blank.
    while (insertAt - 1 > range.header && trimBlanks(lines_.at(insertAt - 1).text).isEmpty())
        --insertAt;
    insertLine(insertAt, key + QLatin1Char('=') + value);
}

bool IniDocument::eraseSection(const QString& section)
{
    bool erased = false;
    // Searches again after each removal, because findSection finds only the first copy; every
    // section of that name goes, with its comments and blank lines up to the next header.
    for (Range range = findSection(section); range.header >= 0; range = findSection(section)) {
        lines_.remove(range.header, range.end - range.header);
        erased = true;
    }
    return erased;
}

} // namespace dorvex::ini
