#include "support/PdfText.h"

#include <QFont>
#include <QHash>
#include <QProcess>
#include <QRawFont>
#include <gtest/gtest.h>

namespace dorvex::test {

namespace {

bool isRadical(char32_t c)
{
    return c >= 0x2E80 && c <= 0x2FDF;
}

quint32 glyphOf(const QRawFont& font, char32_t c)
{
    const QString text = QString::fromUcs4(&c, 1);
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    return glyphs.size() == 1 ? glyphs.front() : 0;
}

// Radical -> the unified ideograph drawn with the same glyph in the Noto CJK fonts.
QHash<char32_t, char32_t> radicalReadings()
{
    QHash<char32_t, char32_t> readings;
    for (const char* family : {"Noto Serif CJK SC", "Noto Sans CJK SC"}) {
        const QRawFont font = QRawFont::fromFont(QFont(QString::fromLatin1(family)));
        QHash<quint32, char32_t> ideographOfGlyph;
        for (char32_t c = 0x4E00; c <= 0x9FFF; ++c) {
            if (const quint32 glyph = glyphOf(font, c); glyph && !ideographOfGlyph.contains(glyph))
                ideographOfGlyph.insert(glyph, c);
        }
        for (char32_t radical = 0x2E80; radical <= 0x2FDF; ++radical) {
            const quint32 glyph = glyphOf(font, radical);
            if (glyph && ideographOfGlyph.contains(glyph) && !readings.contains(radical))
                readings.insert(radical, ideographOfGlyph.value(glyph));
        }
    }
    return readings;
}

} // namespace

QString pdfText(const QString& fileName)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {fileName, QStringLiteral("-")});
    if (!pdftotext.waitForFinished() || pdftotext.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext (poppler-utils) could not read " << fileName.toStdString() << ": "
                      << pdftotext.readAllStandardError().toStdString();
        return {};
    }
    static const QHash<char32_t, char32_t> readings = radicalReadings();
    QString text;
    for (char32_t c : QString::fromUtf8(pdftotext.readAllStandardOutput()).toUcs4()) {
        if (isRadical(c))
            c = readings.value(c, c);
        text += QString::fromUcs4(&c, 1);
    }
    return text;
}

} // namespace dorvex::test
