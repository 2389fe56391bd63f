/*
 * Encodes to and decodes from GB18030 through the system iconv. Encoding avoids calling iconv on
 * the text itself. ASCII is copied as is, surrogate pairs are computed by formula, and other
 * UTF-16 units are looked up in a table built from iconv on first need. Decoding and validation
 * share convert, which runs iconv over the whole input and puts a replacement in place of each bad
 * byte.
 */
#include "platform/text/GbCodec.h"

#include "platform/error/AppError.h"

#include <array>
#include <cerrno>
#include <iconv.h>
#include <memory>

namespace dorvex::text {

namespace {

// Converts the whole input; an invalid or truncated sequence costs one input byte and
// puts `replacement` in its place. The offset of the first such byte goes to firstBad.
QByteArray convert(const char* from, const char* to, const QByteArray& input, const QByteArray& replacement,
                   qsizetype* firstBad = nullptr)
{
    const auto failure = [&] {
        return AppError(
            QStringLiteral("系统不支持 %1 到 %2 的字符转换").arg(QLatin1String(from), QLatin1String(to)));
    };
    const iconv_t handle = iconv_open(to, from);
    if (handle == iconv_t(-1))
        throw failure();
    // The handle is closed by iconv_close on every exit, including the throws below.
    const std::unique_ptr<void, int (*)(iconv_t)> converter(handle, iconv_close);

    QByteArray output;
    output.reserve(input.size() * 2 + 8);
    char* in = const_cast<char*>(input.constData());
    std::size_t inLeft = std::size_t(input.size());
    char buffer[4096];
    while (inLeft > 0) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(handle, &in, &inLeft, &out, &outLeft);
        output.append(buffer, qsizetype(out - buffer));
        // E2BIG only means the 4096-byte buffer filled; its contents were already appended, so the
        // loop calls again with an empty buffer.
        if (result != std::size_t(-1) || errno == E2BIG)
            continue;
        if (errno != EILSEQ && errno != EINVAL)
            throw failure();
        // Only the first bad offset is recorded, which needs the caller to start firstBad below
        // zero.
        if (firstBad != nullptr && *firstBad < 0)
            *firstBad = qsizetype(in - input.constData());
        output.append(replacement);
        // Skipping one byte means the following byte is tried again as the start of a sequence.
        ++in;
        --inLeft;
    }
    return output;
}

// The GB18030 bytes of every character of the basic plane, asked of the system's converter
// once: converting whole texts through it costs more than the rest of a large export.
struct GbTable
{
    std::array<quint32, 0x10000> bytes{}; // first byte lowest
    std::array<quint8, 0x10000> lengths{};
};

const GbTable& gbTable()
{
    // Built on first use behind a function-local static, so construction runs once even with
    // several threads. If iconv cannot be opened, the throw leaves the table to be built again on
    // the next call.
    static const std::unique_ptr<GbTable> table = [] {
        auto made = std::make_unique<GbTable>();
        const iconv_t handle = iconv_open("GB18030", "UTF-16LE");
        if (handle == iconv_t(-1))
            throw AppError(QStringLiteral("系统不支持 UTF-16 到 GB18030 的字符转换"));
        const std::unique_ptr<void, int (*)(iconv_t)> converter(handle, iconv_close);
        for (quint32 code = 0; code < 0x10000; ++code) {
            // A lone surrogate is no character: it is written as the replacement character.
            const quint32 asked = code >= 0xD800 && code <= 0xDFFF ? 0xFFFD : code;
            char in[2] = {char(asked & 0xFF), char(asked >> 8)};
            char out[8];
            char* inPointer = in;
            char* outPointer = out;
            std::size_t inLeft = sizeof in;
            std::size_t outLeft = sizeof out;
            // Resetting the converter state keeps each code point's bytes independent of the one
            // before.
            iconv(handle, nullptr, nullptr, nullptr, nullptr);
            // A failed conversion or empty output stores a one-byte '?'.
            if (iconv(handle, &inPointer, &inLeft, &outPointer, &outLeft) == std::size_t(-1) || outPointer == out) {
                made->bytes[code] = '?';
                made->lengths[code] = 1;
                continue;
            }
            quint32 packed = 0;
            // Reading the output backwards puts the first byte in the lowest 8 bits: bytes b0 b1
            // pack to b1·256 + b0.
            for (char* p = outPointer; p != out;)
                packed = (packed << 8) | quint8(*--p);
            made->bytes[code] = packed;
            made->lengths[code] = quint8(outPointer - out);
        }
        return made;
    }();
    return *table;
}

// Characters beyond the basic plane follow one formula in GB18030's four-byte range.
char* putSupplementary(char* out, char32_t code)
{
    // Example U+10000: index 189000 gives 0x81+15 = 0x90, and the zero remainders give 0x30, 0x81,
    // 0x30. The divisors let the second and fourth bytes take ten values each and the third 126.
    quint32 index = code - 0x10000 + 189000;
    *out++ = char(0x81 + index / 12600);
    index %= 12600;
    *out++ = char(0x30 + index / 1260);
    index %= 1260;
    *out++ = char(0x81 + index / 10);
    *out++ = char(0x30 + index % 10);
    return out;
}

} // namespace

QByteArray encodeGb(const QString& text)
{
    QByteArray output;
    // Four bytes per UTF-16 unit is enough: an ASCII unit writes one, a surrogate pair writes four
    // for two units, and GB18030 sequences are at most four.
    output.resize(text.size() * 4);
    char* out = output.data();
    const auto* units = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype count = text.size();
    const GbTable* table = nullptr;
    for (qsizetype i = 0; i < count; ++i) {
        const char16_t unit = units[i];
        if (unit < 0x80) {
            *out++ = char(unit);
            continue;
        }
        // An unpaired surrogate falls through to the table, whose entry holds the replacement
        // character's bytes.
        if (QChar::isHighSurrogate(unit) && i + 1 < count && QChar::isLowSurrogate(units[i + 1])) {
            out = putSupplementary(out, QChar::surrogateToUcs4(unit, units[i + 1]));
            ++i;
            continue;
        }
        // The table is fetched only at the first non-ASCII unit, so ASCII-only text never builds
        // it.
        if (!table)
            table = &gbTable();
        quint32 bytes = table->bytes[unit];
        for (int n = table->lengths[unit]; n > 0; --n, bytes >>= 8)
            *out++ = char(bytes & 0xFF);
    }
    // Cuts off the unused part of the worst-case allocation.
    output.truncate(out - output.constData());
    return output;
}

QString decodeGb(const QByteArray& bytes)
{
    return QString::fromUtf8(convert("GB18030", "UTF-8", bytes, QByteArrayLiteral("\xEF\xBF\xBD")));
}

qsizetype firstInvalidGbByte(const QByteArray& bytes)
{
    qsizetype firstBad = -1;
    // The replacement is empty and the converted output is discarded, since only the offset is
    // wanted.
    convert("GB18030", "UTF-8", bytes, QByteArray(), &firstBad);
    return firstBad;
}

} // namespace dorvex::text
