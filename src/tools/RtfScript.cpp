/*
 * Reads and writes script files as RTF. writeRtf emits a minimal document with one font, at most
 * two colours and the escaped text. RtfReader makes one pass over the bytes, keeping a stack of
 * group states that decides whether a character goes to the text, the font table, the colour table
 * or nowhere, and it keeps the first font, size and colours it meets. Plain bytes are buffered and
 * decoded as GB or Latin-1 only when something interrupts them, so a character written as several
 * bytes decodes whole. readScriptFile chooses between the RTF reader and plain-text decoding by
 * the file's first bytes.
 */
#include "tools/RtfScript.h"

#include "platform/error/AppError.h"
#include "platform/error/FileErrorText.h"
#include "platform/text/GbCodec.h"
#include "platform/text/TextFileDecoding.h"

#include <QFile>
#include <algorithm>
#include <cctype>
#include <QList>
#include <QSaveFile>

namespace dorvex::tools {

namespace {

void appendColour(QByteArray& out, const QColor& colour)
{
    // Each entry ends with ";", which is the mark the reader's colour table uses to close an
    // entry.
    out += "\\red" + QByteArray::number(colour.red()) + "\\green" + QByteArray::number(colour.green()) + "\\blue" +
           QByteArray::number(colour.blue()) + ';';
}

// A font name inside the font table: braces, backslashes and non-ASCII escaped like the text.
void appendEscaped(QByteArray& out, const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\n') {
            out += "\\par\n";
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u == '\r') {
            // A "\r" is dropped, so "\r\n" gives a single \par.
            continue;
        } else if (u < 0x80) {
            out += char(u);
        } else {
            // \uN takes a signed 16-bit number; the "?" is what a reader without Unicode shows.
            out += "\\u" + QByteArray::number(int(qint16(u))) + '?';
        }
    }
}

} // namespace

QByteArray writeRtf(const ScriptDocument& document)
{
    QByteArray out = "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 ";
    appendEscaped(out, document.fontName.isEmpty() ? QStringLiteral("宋体") : document.fontName);
    out += ";}}\n{\\colortbl ;";
    // The colour table opens with an empty entry (index 0, automatic), so the first real colour
    // gets index 1. A foreground or background of 0 means none was written. For example, a
    // background alone takes index 1 and is written as \cb1\highlight1.
    int index = 0;
    int foreground = 0;
    int background = 0;
    if (document.foreground.isValid()) {
        appendColour(out, document.foreground);
        foreground = ++index;
    }
    if (document.background.isValid()) {
        appendColour(out, document.background);
        background = ++index;
    }
    out += "}\n\\pard\\plain\\f0";
    // \fs counts half-points, so 12 points is written as \fs24.
    if (document.fontPoints > 0)
        out += "\\fs" + QByteArray::number(document.fontPoints * 2);
    if (foreground)
        out += "\\cf" + QByteArray::number(foreground);
    if (background)
        out += "\\cb" + QByteArray::number(background) + "\\highlight" + QByteArray::number(background);
    // This space ends the last control word, so the first letter of the text is not read as part
    // of it.
    out += ' ';
    appendEscaped(out, document.text);
    out += "\n}\n";
    return out;
}

bool looksLikeRtf(const QByteArray& bytes)
{
    // Leading whitespace is skipped. The test is only the "{\rtf" prefix.
    qsizetype i = 0;
    while (i < bytes.size() && (bytes.at(i) == ' ' || bytes.at(i) == '\r' || bytes.at(i) == '\n' || bytes.at(i) == '\t'))
        ++i;
    return bytes.mid(i, 5) == "{\\rtf";
}

namespace {

// What a group is: its text goes to the document, or it is skipped (tables, pictures, ...).
enum class Destination { Text, Skip, FontTable, ColourTable };

struct GroupState
{
    Destination destination = Destination::Text;
    int unicodeSkip = 1; // \ucN: the fallback characters after \uN
};

class RtfReader
{
public:
    explicit RtfReader(const QByteArray& bytes) : in_(bytes) {}

    ScriptDocument read()
    {
        QList<GroupState> stack{GroupState{}};
        int pendingSkip = 0;
        while (pos_ < in_.size()) {
            const char c = in_.at(pos_++);
            if (c == '{') {
                flushBytes();
                stack.append(stack.last());
                // groupStart_ is true only right after "{". Only there can a destination word such
                // as \info or \pict make the group skipped.
                groupStart_ = true;
                continue;
            }
            if (c == '}') {
                flushBytes();
                // Closing a font-table group ends its current entry just as a ";" would, so an
                // entry without ";" is still taken.
                if (stack.last().destination == Destination::FontTable)
                    endFont();
                // A document that closes more groups than it opened keeps its outer state.
                if (stack.size() > 1)
                    stack.removeLast();
                groupStart_ = false;
                continue;
            }
            GroupState& group = stack.last();
            if (c == '\\') {
                controlWord(group, pendingSkip);
                groupStart_ = false;
                continue;
            }
            groupStart_ = false;
            // Raw line breaks are RTF layout, not text. Line breaks in the text come only from
            // \par and \line.
            if (c == '\r' || c == '\n')
                continue;
            if (pendingSkip > 0) {
                --pendingSkip;
                continue;
            }
            addByte(group, c);
        }
        flushBytes();
        if (!fontName_.isEmpty())
            document_.fontName = fontName_;
        return document_;
    }

private:
    void controlWord(GroupState& group, int& pendingSkip)
    {
        // A backslash at the very end of the input is ignored.
        if (pos_ >= in_.size())
            return;
        const char c = in_.at(pos_);
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++pos_;
            // \'hh gives one byte, which is buffered with its neighbours so that a GB character
            // written as two escapes decodes as one. Invalid hex is consumed and dropped.
            if (c == '\'') {
                const QByteArray hex = in_.mid(pos_, 2);
                pos_ += hex.size();
                bool ok = false;
                const int value = hex.toInt(&ok, 16);
                if (!ok)
                    return;
                if (pendingSkip > 0) {
                    --pendingSkip;
                    return;
                }
                addByte(group, char(value));
            } else if (c == '*') {
                group.destination = Destination::Skip;
            } else if (c == '\\' || c == '{' || c == '}') {
                if (pendingSkip > 0) {
                    --pendingSkip;
                    return;
                }
                addByte(group, c);
            } else if (c == '~') {
                addChar(group, QChar(0xa0));
            }
            return;
        }
        const qsizetype start = pos_;
        while (pos_ < in_.size() && std::isalpha(static_cast<unsigned char>(in_.at(pos_))))
            ++pos_;
        const QByteArray word = in_.mid(start, pos_ - start);
        bool hasNumber = false;
        int number = 0;
        const qsizetype numberStart = pos_;
        if (pos_ < in_.size() && (in_.at(pos_) == '-' || std::isdigit(static_cast<unsigned char>(in_.at(pos_))))) {
            ++pos_;
            // The number scan stops at 11 characters (a sign plus 10 digits). A value beyond int
            // then fails toInt, so hasNumber stays false and the word acts as if it had no number.
            while (pos_ < in_.size() && std::isdigit(static_cast<unsigned char>(in_.at(pos_))) && pos_ - numberStart < 11)
                ++pos_;
            number = in_.mid(numberStart, pos_ - numberStart).toInt(&hasNumber);
        }
        // One space after a control word is its delimiter, not text.
        if (pos_ < in_.size() && in_.at(pos_) == ' ')
            ++pos_;

        if (word == "par" || word == "line") {
            addChar(group, QLatin1Char('\n'));
        } else if (word == "tab") {
            addChar(group, QLatin1Char('\t'));
        } else if (word == "u" && hasNumber) {
            addChar(group, QChar(char16_t(number < 0 ? number + 65536 : number)));
            pendingSkip = group.unicodeSkip;
        } else if (word == "uc" && hasNumber) {
            group.unicodeSkip = std::max(0, number);
        } else if (word == "ansicpg" && hasNumber) {
            // \ansicpg936 turns GB decoding on and any other code page turns it off. \fcharset134
            // turns it on, and a later word overrides an earlier one.
            chinese_ = number == 936;
        } else if (word == "fcharset" && hasNumber && number == 134) {
            chinese_ = true;
        } else if (word == "fonttbl") {
            group.destination = Destination::FontTable;
        } else if (word == "colortbl") {
            group.destination = Destination::ColourTable;
            // A new colour table replaces any earlier one. Its entry 0 is whatever comes before
            // the first ";".
            colours_.clear();
            startColour();
        } else if (group.destination == Destination::ColourTable) {
            // Components are clamped to 0..255; a word without a number gives 0.
            const int value = std::clamp(number, 0, 255);
            if (word == "red")
                red_ = value;
            else if (word == "green")
                green_ = value;
            else if (word == "blue")
                blue_ = value;
            colourGiven_ = colourGiven_ || word == "red" || word == "green" || word == "blue";
        } else if (groupStart_ && isSkippedDestination(word)) {
            group.destination = Destination::Skip;
        } else if (word == "fs" && hasNumber && number > 1) {
            // Only the first usable \fs is kept. Integer division means \fs21 gives 10 points, and
            // number > 1 ensures at least 1 point.
            if (document_.fontPoints == 0)
                document_.fontPoints = number / 2;
        } else if (word == "cf" && hasNumber) {
            // Only the first valid colour is kept. Index 0 (automatic) and indexes outside the
            // table are ignored, so a colour must be defined before it is used.
            if (!document_.foreground.isValid() && number > 0 && number < colours_.size())
                document_.foreground = colours_.at(number);
        } else if ((word == "cb" || word == "highlight") && hasNumber) {
            if (!document_.background.isValid() && number > 0 && number < colours_.size())
                document_.background = colours_.at(number);
        }
    }

    void startColour()
    {
        red_ = green_ = blue_ = 0;
        colourGiven_ = false;
    }

    static bool isSkippedDestination(const QByteArray& word)
    {
        static const QList<QByteArray> skipped{"stylesheet", "info", "pict", "object", "header", "footer",
                                               "listtable", "listoverridetable", "rsidtbl", "generator",
                                               "xmlnstbl", "themedata", "colorschememapping", "latentstyles",
                                               "datastore", "filetbl", "revtbl"};
        return skipped.contains(word);
    }

    void addByte(const GroupState& group, char byte)
    {
        // A ";" in the colour table closes an entry, a ";" in the font table closes a font, text
        // bytes are buffered for decoding, and a skipped group drops the byte.
        if (group.destination == Destination::ColourTable) {
            if (byte == ';') {
                // An entry without components is the "automatic" colour: no colour.
                colours_.append(colourGiven_ ? QColor(red_, green_, blue_) : QColor());
                startColour();
            }
            return;
        }
        if (group.destination == Destination::FontTable) {
            if (byte == ';')
                endFont();
            else if (!fontDone_)
                fontBytes_ += byte;
            return;
        }
        if (group.destination != Destination::Text)
            return;
        bytes_ += byte;
    }

    void addChar(const GroupState& group, QChar c)
    {
        if (group.destination == Destination::FontTable) {
            if (!fontDone_) {
                // Buffered bytes are flushed first so that the font name keeps its characters in
                // order.
                flushFont();
                fontName_ += c;
            }
            return;
        }
        if (group.destination != Destination::Text)
            return;
        flushBytes();
        document_.text += c;
    }

    QString decode(const QByteArray& bytes) const
    {
        // Without a GB marker, each byte maps one to one to a Latin-1 character.
        return chinese_ ? text::decodeGb(bytes) : QString::fromLatin1(bytes);
    }

    void flushBytes()
    {
        if (!bytes_.isEmpty()) {
            document_.text += decode(bytes_);
            bytes_.clear();
        }
        flushFont();
    }

    void flushFont()
    {
        if (!fontBytes_.isEmpty()) {
            fontName_ += decode(fontBytes_);
            fontBytes_.clear();
        }
    }

    // The first font of the table is the document's.
    void endFont()
    {
        flushFont();
        // A name that is blank once trimmed does not count and is cleared, so the next entry is
        // tried. Once fontDone_ is set, later entries are no longer appended.
        if (!fontName_.trimmed().isEmpty())
            fontDone_ = true;
        if (!fontDone_)
            fontName_.clear();
    }

    const QByteArray& in_;
    qsizetype pos_ = 0;
    bool groupStart_ = false;
    bool chinese_ = false;
    QByteArray bytes_;
    QByteArray fontBytes_;
    QString fontName_;
    bool fontDone_ = false;
    QList<QColor> colours_;
    int red_ = 0;
    int green_ = 0;
    int blue_ = 0;
    bool colourGiven_ = false;
    ScriptDocument document_;
};

} // namespace

ScriptDocument readRtf(const QByteArray& bytes)
{
    ScriptDocument document = RtfReader(bytes).read();
    // The reader keeps the name's surrounding spaces as read; they are trimmed here.
    document.fontName = document.fontName.trimmed();
    return document;
}

ScriptDocument readScriptFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("无法打开文件“%1”：%2").arg(fileName, fileErrorText(file)));
    // The size is checked before readAll, so an oversized file is never read into memory. The MB
    // figures in the message are rounded down.
    if (file.size() > LargestScriptFile)
        throw AppError(QStringLiteral("文件“%1”太大（%2 MB），脚本文件最大 %3 MB。")
                           .arg(fileName)
                           .arg(file.size() / (1024 * 1024))
                           .arg(LargestScriptFile / (1024 * 1024)));
    const QByteArray bytes = file.readAll();
    if (looksLikeRtf(bytes))
        return readRtf(bytes);
    ScriptDocument document;
    document.text = text::decodeTextFile(bytes, fileName);
    // A NUL character after decoding marks the file as binary.
    if (document.text.contains(QChar(0)))
        throw AppError(QStringLiteral("文件“%1”不是文本文件，不能作为脚本打开。").arg(fileName));
    // Line endings are reduced to "\n", the same as the RTF reader produces for \par.
    document.text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return document;
}

void writeScriptFile(const QString& fileName, const ScriptDocument& document)
{
    // QSaveFile replaces the file only on commit, so a failed write leaves the old file as it was.
    // A script is always saved as RTF, even one that was read as plain text.
    QSaveFile file(fileName);
    const QByteArray bytes = writeRtf(document);
    // Unbuffered, so that a write a full disk cuts short shows (see ExportFile).
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(bytes) != bytes.size() ||
        !file.commit())
        throw AppError(QStringLiteral("无法保存文件“%1”：%2").arg(fileName, fileErrorText(file)));
}

} // namespace dorvex::tools
