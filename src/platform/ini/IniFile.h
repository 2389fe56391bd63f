#pragma once

#include <QString>
#include <QStringList>

namespace dorvex::ini {

class IniDocument;

// One configuration file, by its full path. Every call reads the file anew (nothing is
// cached, so a change by hand or by another program is seen at once) and a write replaces
// the file through a temporary file in the same folder, so a failed or interrupted write
// leaves the old file whole, and keeps every line it does not change byte for byte. Files are
// GB2312 text, read and written as GB18030, or UTF-8 when they are (see IniDocument). A missing
// file, section or key reads as the default; a write creates what is missing. A path that is
// not a regular file (a FIFO, a device, a folder) is refused. Failures throw AppError naming
// the file.
class IniFile
{
public:
    explicit IniFile(QString fullPath);

    const QString& fileName() const { return path_; }

    QString readString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    // A value that is not a whole number reads as the default.
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    // The section's entries as "key=value" lines; empty when there is no such section.
    QStringList readSection(const QString& section) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    // Erasing a section that does not exist leaves the file untouched.
    void eraseSection(const QString& section);

private:
    IniDocument load() const;
    // As load(), but a file that exists and cannot be read is an error: rewriting it from
    // nothing would lose its other settings.
    IniDocument loadForChange() const;
    void save(const IniDocument& document);

    QString path_;
};

} // namespace dorvex::ini
