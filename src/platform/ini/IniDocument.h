#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace dorvex::ini {

// The text of an INI file as lines, edited in place so that every line a change does not
// touch keeps its text and its place. Section and key names match without regard to case;
// where a name occurs twice, the first occurrence counts.
class IniDocument
{
public:
    // Accepts CRLF and LF line ends.
    static IniDocument parse(const QString& text);
    // Every line followed by CRLF.
    QString toText() const;

    std::optional<QString> value(const QString& section, const QString& key) const;
    // The section's entries as "key=value" lines, in file order.
    QStringList sectionEntries(const QString& section) const;

    // Replaces the key's value, or adds the key at the end of its section, or adds the section
    // at the end of the file.
    void setValue(const QString& section, const QString& key, const QString& value);
    // Removes the section with all its lines; returns whether there was one.
    bool eraseSection(const QString& section);

private:
    struct Range
    {
        qsizetype header = -1; // the "[name]" line
        qsizetype end = -1;    // one past the section's last line
    };

    Range findSection(const QString& section) const;
    qsizetype findKey(const Range& range, const QString& key) const;

    QStringList lines_;
};

} // namespace dorvex::ini
