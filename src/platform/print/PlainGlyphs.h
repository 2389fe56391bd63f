#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QStringView>
#include <vector>

namespace dorvex::print {

// One-line texts that need no shaping (Han, kana, Latin letters, digits and punctuation, every
// character in the font itself), measured and drawn from the font's glyphs directly. A report
// measures and draws each of its cells, and shaping them over and over costs more than the rest
// of its pages; any other text is measured and drawn by QPainter, which shapes it.
class PlainGlyphs
{
public:
    explicit PlainGlyphs(const QFont& font);

    // The glyphs of a text that needs no shaping, placed from 0 on its baseline, and its width;
    // false for any other text.
    bool layOut(QStringView text, QGlyphRun& run, qreal& width);
    const QFontMetricsF& metrics() const { return metrics_; }

private:
    struct Glyph
    {
        quint32 index = 0;
        float advance = -1; // negative: not looked up yet; NaN: the character needs shaping
    };
    const Glyph& glyphOf(QChar c);

    QFontMetricsF metrics_;
    QRawFont raw_;
    // By UTF-16 code.
    std::vector<Glyph> glyphs_;
    QList<quint32> indexes_;
    QList<QPointF> positions_;
};

} // namespace dorvex::print
