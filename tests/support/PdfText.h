#pragma once

#include <QString>

namespace dorvex::test {

// The text of a PDF file as pdftotext (poppler-utils) reads it, pages ended by "\f".
// Noto CJK draws some ideographs (页, 门, 马, ...) with the glyph of a CJK radical, and the
// PDF then names the radical (⻚); such characters are read back as the ideograph they draw.
QString pdfText(const QString& fileName);

} // namespace dorvex::test
