#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace dorvex::text {

enum class TextEncoding { Utf8, Gb18030 };

// The offset of the first byte that does not belong to well-formed UTF-8 (overlong forms and
// surrogates included); -1 when all is well-formed.
qsizetype firstInvalidUtf8Byte(const QByteArray& bytes);

// Files people write here are UTF-8 (often with a byte-order mark) or GB2312/GB18030. Valid UTF-8
// is taken as UTF-8 (pure ASCII too), otherwise valid GB18030 as GB18030; nothing is guessed
// beyond that. Returns nothing for bytes that are neither.
std::optional<TextEncoding> detectTextEncoding(const QByteArray& bytes);

// The text of a script or other text file: as detectTextEncoding says, a byte-order mark
// dropped. Bytes that are neither UTF-8 nor GB18030 are refused with an AppError naming the
// file and the offset of the first byte that is not UTF-8, so that one stray byte never turns
// a whole file into wrong characters.
QString decodeTextFile(const QByteArray& bytes, const QString& fileName);

} // namespace dorvex::text
