#pragma once

#include <QString>

namespace dorvex::test {

// The text of a PDF file as pdftotext (poppler-utils) reads it, pages ended by "\f".
QString pdfText(const QString& fileName);

} // namespace dorvex::test
