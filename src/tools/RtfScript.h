#pragma once

#include <QColor>
#include <QString>

namespace dorvex::tools {

// A script as the script manager keeps it: plain text in one font and two colours. Invalid
// colours mean "the editor's own".
struct ScriptDocument
{
    QString text;
    QString fontName;
    int fontPoints = 0; // 0: not given
    QColor foreground;
    QColor background;
};

// A small RTF document of the text: one font, the colours in a colour table, every character
// outside ASCII written as "\uN?" (so the file reads the same under any code page), line breaks
// as "\par".
QByteArray writeRtf(const ScriptDocument& document);

// True when the bytes begin (after blanks) with "{\rtf".
bool looksLikeRtf(const QByteArray& bytes);

// The text of an RTF document with its first font and its colours: groups, control words,
// "\uN" (with its fallback skipped), "\'hh" bytes (GB18030 when the document names code page 936
// or the Chinese character set, else Latin-1), "\par", "\line", "\tab"; destinations that are no
// text (font and colour tables, styles, pictures, "{\*...}") are skipped. A malformed document
// (groups not closed or closed too often, a control word cut off) is read as far as it goes.
ScriptDocument readRtf(const QByteArray& bytes);

// The largest script file opened; a larger one is refused with a message rather than filling
// the memory of the editor.
constexpr qint64 LargestScriptFile = 16 * 1024 * 1024;

// Reads a script file: RTF as above, otherwise plain text, UTF-8 or GB18030. Throws AppError in
// Chinese naming the file when it cannot be read, is too large, or is neither RTF nor text.
ScriptDocument readScriptFile(const QString& fileName);
// Writes the document as RTF through a temporary file; a failed write leaves the old file whole.
void writeScriptFile(const QString& fileName, const ScriptDocument& document);

} // namespace dorvex::tools
