/*
 * Reads and writes one configuration file through IniDocument. Every read parses the whole file
 * afresh through load(). Every write runs loadForChange(), then an edit of the parsed document,
 * then save() through QSaveFile. Writes trim the section and key once for the check and again for
 * the edit, so what is checked is exactly what is stored. No state is kept between calls except
 * the path, so each call sees the file as it is on disk at that moment.
 */
#include "platform/ini/IniFile.h"

#include "platform/error/AppError.h"
#include "platform/error/FileErrorText.h"
#include "platform/ini/IniDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace dorvex::ini {

namespace {

bool hasLineBreak(const QString& text)
{
    // Both CR and LF are tested because IniDocument also ends a line at a lone CR.
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// A name or value that would change the file's structure (a line break starting a new
// section, an "=" moving the split) is refused instead of being written.
void checkEntry(const QString& section, const QString& key, const QString& value)
{
    // A "]" is refused because it would close the "[name]" header line early.
    if (section.isEmpty() || section.contains(QLatin1Char(']')) || hasLineBreak(section))
        throw AppError(
            QStringLiteral("配置文件的节名“%1”无效：节名不能为空，也不能包含“]”或换行").arg(section));
    // A key starting with "[" would read back as a section header, and one starting with ";" as a
    // comment line.
    if (key.isEmpty() || key.startsWith(QLatin1Char('[')) || key.startsWith(QLatin1Char(';')) ||
        key.contains(QLatin1Char('=')) || hasLineBreak(key))
        throw AppError(
            QStringLiteral("配置文件的键名“%1”无效：键名不能为空，不能以“[”或“;”开头，也不能包含“=”或换行")
                .arg(key));
    // Values may hold "=" and "]": since the key holds no "=", the first "=" on the line still
    // ends the key.
    if (hasLineBreak(value))
        throw AppError(QStringLiteral("配置项 %1/%2 的值不能包含换行").arg(section, key));
}

} // namespace

IniFile::IniFile(QString fullPath) : path_(std::move(fullPath)) {}

namespace {

// A FIFO or a device would block the program or feed it endless bytes.
void refuseIrregularFile(const QString& path)
{
    const QFileInfo info(path);
    // A path that does not exist passes, so a read gives the defaults and a write can create the
    // file; only an existing non-regular path throws.
    if (info.exists() && !info.isFile())
        throw AppError(QStringLiteral("无法读写配置文件 %1：它不是普通文件").arg(QDir::toNativeSeparators(path)));
}

} // namespace

IniDocument IniFile::load() const
{
    refuseIrregularFile(path_);
    QFile file(path_);
    // A file that cannot be opened, for any reason, reads as empty, so every read falls back to
    // its default instead of failing.
    if (!file.open(QIODevice::ReadOnly))
        return IniDocument::parse(QByteArray());
    return IniDocument::parse(file.readAll());
}

IniDocument IniFile::loadForChange() const
{
    refuseIrregularFile(path_);
    QFile file(path_);
    // Only a missing file starts from an empty document; an existing file that cannot be opened
    // throws below instead of being overwritten.
    if (!file.exists())
        return IniDocument::parse(QByteArray());
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("无法读取配置文件 %1：%2")
                           .arg(QDir::toNativeSeparators(path_), fileErrorText(file)));
    return IniDocument::parse(file.readAll());
}

void IniFile::save(const IniDocument& document)
{
    QSaveFile file(path_);
    const QByteArray bytes = document.toBytes();
    // Unbuffered, so that write() reports a short write (a full disk): a buffered QSaveFile
    // commits a truncated file as if all was well.
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
                         file.write(bytes) == bytes.size() && file.commit();
    // Without commit() the QSaveFile drops its temporary file, so the old file stays as it was.
    if (!written)
        throw AppError(QStringLiteral("无法写入配置文件 %1：%2")
                           .arg(QDir::toNativeSeparators(path_), fileErrorText(file)));
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    // A missing file, section or key gives the default; a key that is present with an empty value
    // gives the empty string.
    return load().value(section, key).value_or(defaultValue);
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    bool isNumber = false;
    // A missing key reads as "", which toInt rejects, so it gives defaultValue, as a value like
    // "1.5" or "abc" does.
    const int value = readString(section, key).toInt(&isNumber);
    return isNumber ? value : defaultValue;
}

QStringList IniFile::readSection(const QString& section) const
{
    return load().sectionEntries(section);
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    // The value is passed on untrimmed; only the names are trimmed.
    checkEntry(section.trimmed(), key.trimmed(), value);
    IniDocument document = loadForChange();
    document.setValue(section.trimmed(), key.trimmed(), value);
    save(document);
}

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    // QString::number writes plain decimal with a leading "-" for negatives, which readInteger's
    // toInt reads back.
    writeString(section, key, QString::number(value));
}

void IniFile::eraseSection(const QString& section)
{
    IniDocument document = loadForChange();
    // The file is saved only when a section was removed, so erasing an absent section never
    // rewrites or creates the file.
    if (document.eraseSection(section.trimmed()))
        save(document);
}

} // namespace dorvex::ini
