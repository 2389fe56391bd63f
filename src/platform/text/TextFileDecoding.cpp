/*
 * Checks bytes for well-formed UTF-8 one sequence at a time, chooses between UTF-8 and GB18030 for
 * a file's body, and decodes it or throws. The sequence check is shared: detection walks it to
 * accept UTF-8 before trying the GB18030 check from GbCodec.h, and decoding walks it again to find
 * the offset it reports when neither encoding fits. A leading byte-order mark is stripped before
 * any check and commits the file to UTF-8.
 */
#include "platform/text/TextFileDecoding.h"

#include "platform/error/AppError.h"
#include "platform/text/GbCodec.h"

#include <QDir>

namespace dorvex::text {

namespace {

const QByteArray Utf8Mark = QByteArrayLiteral("\xEF\xBB\xBF");

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed sequence at bytes[i], or 0 when there is none.
int sequenceLength(const QByteArray& bytes, qsizetype i)
{
    // Reads past the end as 0, which fails every range check below, so a sequence cut off by the
    // end of the bytes gives 0.
    const auto at = [&](qsizetype k) { return k < bytes.size() ? static_cast<unsigned char>(bytes[k]) : 0; };
    const unsigned char lead = at(i);
    if (lead < 0x80)
        return 1;
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 could only start overlong two-byte forms, and F5 upward or a lone continuation
    // byte starts nothing, so all of them fall to the else.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // no overlong forms
        if (lead == 0xED)
            high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F; // nothing beyond U+10FFFF
    } else {
        return 0;
    }
    // Only the second byte has a narrowed range; E0 80 80 fails here because 80 is below A0.
    const unsigned char second = at(i + 1);
    if (second < low || second > high)
        return 0;
    for (int k = 2; k < length; ++k) {
        if (!isContinuation(at(i + k)) || i + k >= bytes.size())
            return 0;
    }
    return length;
}

} // namespace

qsizetype firstInvalidUtf8Byte(const QByteArray& bytes)
{
    for (qsizetype i = 0; i < bytes.size();) {
        const int length = sequenceLength(bytes, i);
        // The offset returned is that of the lead byte, not of the bad continuation: for 41 E4 B8
        // 41 the answer is 1.
        if (length == 0)
            return i;
        i += length;
    }
    return -1;
}

std::optional<TextEncoding> detectTextEncoding(const QByteArray& bytes)
{
    // Pure ASCII is valid UTF-8, so it is taken as UTF-8 here before GB18030 is tried.
    if (firstInvalidUtf8Byte(bytes) < 0)
        return TextEncoding::Utf8;
    if (firstInvalidGbByte(bytes) < 0)
        return TextEncoding::Gb18030;
    return std::nullopt;
}

QString decodeTextFile(const QByteArray& bytes, const QString& fileName)
{
    const bool marked = bytes.startsWith(Utf8Mark);
    const QByteArray body = marked ? bytes.mid(Utf8Mark.size()) : bytes;
    // A file with the mark is only ever read as UTF-8: bytes after the mark that are not UTF-8 are
    // refused rather than tried as GB18030.
    const std::optional<TextEncoding> encoding =
        marked && firstInvalidUtf8Byte(body) >= 0 ? std::nullopt : detectTextEncoding(body);
    // With a mark and the first bad byte at body offset 5, the message names byte 9 (5 + 3 for the
    // mark + 1).
    if (!encoding) {
        // Counted from 1, as an editor's status bar counts.
        const qsizetype bad = firstInvalidUtf8Byte(body) + (marked ? Utf8Mark.size() : 0) + 1;
        throw AppError(QStringLiteral("文件 %1 既不是有效的 UTF-8 文本，也不是有效的 GB18030 文本"
                                      "（第 %2 个字节无效），文件没有使用")
                           .arg(QDir::toNativeSeparators(fileName))
                           .arg(bad));
    }
    return *encoding == TextEncoding::Utf8 ? QString::fromUtf8(body) : decodeGb(body);
}

} // namespace dorvex::text
