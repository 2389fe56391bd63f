#include "platform/text/GbCodec.h"

#include "platform/error/AppError.h"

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
        if (result != std::size_t(-1) || errno == E2BIG)
            continue;
        if (errno != EILSEQ && errno != EINVAL)
            throw failure();
        if (firstBad != nullptr && *firstBad < 0)
            *firstBad = qsizetype(in - input.constData());
        output.append(replacement);
        ++in;
        --inLeft;
    }
    return output;
}

} // namespace

QByteArray encodeGb(const QString& text)
{
    return convert("UTF-8", "GB18030", text.toUtf8(), QByteArrayLiteral("?"));
}

QString decodeGb(const QByteArray& bytes)
{
    return QString::fromUtf8(convert("GB18030", "UTF-8", bytes, QByteArrayLiteral("\xEF\xBF\xBD")));
}

qsizetype firstInvalidGbByte(const QByteArray& bytes)
{
    qsizetype firstBad = -1;
    convert("GB18030", "UTF-8", bytes, QByteArray(), &firstBad);
    return firstBad;
}

} // namespace dorvex::text
