#include "platform/ini/IniDocument.h"

namespace dorvex::ini {

namespace {

bool isSectionHeader(const QString& line)
{
    return line.trimmed().startsWith(QLatin1Char('['));
}

QString sectionName(const QString& header)
{
    const QString trimmed = header.trimmed();
    const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
    return (close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1)).trimmed();
}

// A "key=value" line; comments (";") and lines without "=" hold no entry.
bool isEntry(const QString& line)
{
    return !line.trimmed().startsWith(QLatin1Char(';')) && line.contains(QLatin1Char('='));
}

QString entryKey(const QString& line)
{
    return line.left(line.indexOf(QLatin1Char('='))).trimmed();
}

QString entryValue(const QString& line)
{
    return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

IniDocument IniDocument::parse(const QString& text)
{
    IniDocument document;
    document.lines_ = text.split(QLatin1Char('\n'));
    if (document.lines_.last().isEmpty())
        document.lines_.removeLast();
    for (QString& line : document.lines_) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return document;
}

QString IniDocument::toText() const
{
    QString text;
    for (const QString& line : lines_)
        text += line + QLatin1String("\r\n");
    return text;
}

IniDocument::Range IniDocument::findSection(const QString& section) const
{
    Range range;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        if (!isSectionHeader(lines_.at(i)))
            continue;
        if (range.header >= 0) {
            range.end = i;
            return range;
        }
        if (sameName(sectionName(lines_.at(i)), section))
            range.header = i;
    }
    if (range.header >= 0)
        range.end = lines_.size();
    return range;
}

qsizetype IniDocument::findKey(const Range& range, const QString& key) const
{
    for (qsizetype i = range.header + 1; i < range.end; ++i) {
        if (isEntry(lines_.at(i)) && sameName(entryKey(lines_.at(i)), key))
            return i;
    }
    return -1;
}

std::optional<QString> IniDocument::value(const QString& section, const QString& key) const
{
    const Range range = findSection(section);
    const qsizetype line = range.header < 0 ? -1 : findKey(range, key);
    if (line < 0)
        return std::nullopt;
    return entryValue(lines_.at(line));
}

QStringList IniDocument::sectionEntries(const QString& section) const
{
    QStringList entries;
    const Range range = findSection(section);
    for (qsizetype i = range.header + 1; range.header >= 0 && i < range.end; ++i) {
        if (isEntry(lines_.at(i)))
            entries += entryKey(lines_.at(i)) + QLatin1Char('=') + entryValue(lines_.at(i));
    }
    return entries;
}

void IniDocument::setValue(const QString& section, const QString& key, const QString& value)
{
    const Range range = findSection(section);
    if (range.header < 0) {
        // A blank line between sections, as people write them by hand.
        if (!lines_.isEmpty() && !lines_.last().trimmed().isEmpty())
            lines_ += QString();
        lines_ += QLatin1Char('[') + section + QLatin1Char(']');
        lines_ += key + QLatin1Char('=') + value;
        return;
    }
    const qsizetype existing = findKey(range, key);
    if (existing >= 0) {
        lines_[existing] = entryKey(lines_.at(existing)) + QLatin1Char('=') + value;
        return;
    }
    // After the section's last non-blank line, so that the blank line before the next
    // section stays where it is.
    qsizetype insertAt = range.end;
    while (insertAt - 1 > range.header && lines_.at(insertAt - 1).trimmed().isEmpty())
        --insertAt;
    lines_.insert(insertAt, key + QLatin1Char('=') + value);
}

bool IniDocument::eraseSection(const QString& section)
{
    bool erased = false;
    for (Range range = findSection(section); range.header >= 0; range = findSection(section)) {
        lines_.remove(range.header, range.end - range.header);
        erased = true;
    }
    return erased;
}

} // namespace dorvex::ini
