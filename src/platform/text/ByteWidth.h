#pragma once

#include <QString>

namespace dorvex::text {

// Widths of printed and filled texts count bytes of their GB2312 form: an ASCII character
// is 1, any other character 2. Nothing here ever splits a character.
int byteWidth(const QString& text);

// Left-aligned: blanks added on the right up to `width`; a wider text stays as it is.
QString padRight(const QString& text, int width);
// Right-aligned: blanks added on the left up to `width`; a wider text stays as it is.
QString padLeft(const QString& text, int width);
// The longest start of the text that fits in `width`; a character that would straddle the
// limit is left out whole.
QString cutToWidth(const QString& text, int width);
// Exactly `width` wide: cut when longer, padded with blanks on the right when shorter.
QString fitLeft(const QString& text, int width);

} // namespace dorvex::text
