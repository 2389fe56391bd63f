#pragma once

#include <QByteArray>
#include <QString>

namespace dorvex::text {

// The system's texts are GB2312; files are read and written as GB18030, its superset, so
// that a character outside GB2312 (for example 喆) survives instead of being replaced.
QByteArray encodeGb(const QString& text);
// Bytes that are not valid GB18030 become U+FFFD; nothing is dropped silently.
QString decodeGb(const QByteArray& bytes);
// The offset of the first byte that is not part of valid GB18030 text; -1 when all is valid.
qsizetype firstInvalidGbByte(const QByteArray& bytes);

} // namespace dorvex::text
