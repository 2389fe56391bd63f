#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace dorvex::ini {

// The bytes of an INI file as lines, edited in place so that every line a change does not touch
// keeps its bytes, its line end and its place. Section and key names match without regard to
// case and to blanks and control characters around them; where a name occurs twice, the first
// occurrence counts.
class IniDocument
{
public:
    // A UTF-8 byte-order mark, or valid UTF-8 holding text beyond ASCII, make the file UTF-8;
    // anything else is GB18030 (GB2312 files are). Lines end with CR LF, LF or a lone CR.
    static IniDocument parse(const QByteArray& bytes);
    // Unchanged lines as they were read; changed and new ones in the file's encoding, ended as
    // the file's first line is (CR LF in a new file). A byte-order mark stays.
    QByteArray toBytes() const;

    std::optional<QString> value(const QString& section, const QString& key) const;
    // The section's entries as "key=value" lines, in file order.
    QStringList sectionEntries(const QString& section) const;

    // Replaces the key's value, or adds the key at the end of its section, or adds the section
    // at the end of the file.
    void setValue(const QString& section, const QString& key, const QString& value);
    // Removes the section with all its lines; returns whether there was one.
    bool eraseSection(const QString& section);

private:
    struct Line
    {
        QString text;
        QByteArray raw;    // as read; empty for a changed or new line
        QByteArray ending; // as read; empty for the last line when the file ends without one
        bool changed = false;
    };
    struct Range
    {
        qsizetype header = -1; // the "[name]" line
        qsizetype end = -1;    // one past the section's last line
    };

    Range findSection(const QString& section) const;
    qsizetype findKey(const Range& range, const QString& key) const;
    void insertLine(qsizetype at, const QString& text);
    void replaceLine(qsizetype at, const QString& text);
    QByteArray encode(const QString& text) const;

    QList<Line> lines_;
    bool utf8_ = false;
    bool byteOrderMark_ = false;
    QByteArray newline_ = QByteArrayLiteral("\r\n");
};

} // namespace dorvex::ini
