/*
 * Writes text to stdout or stderr as UTF-8 bytes and flushes at once, so each piece is out before
 * the call returns.
 */
#include "admin/Console.h"

#include <cstdio>

namespace dorvex::admin {

namespace {

void write(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

void writeOut(const QString& text)
{
    write(stdout, text);
}

void writeError(const QString& text)
{
    write(stderr, text);
}

} // namespace dorvex::admin
