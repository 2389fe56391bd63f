/*
 * Caches, for each UTF-16 code, the glyph index and advance of characters the font can draw
 * without shaping. It lays out a text from that cache as one glyph run, each glyph placed at the
 * running sum of the advances before it. Each character is looked up in the raw font at most once;
 * one needing shaping is marked NaN, so later texts holding it fail at once.
 */
#include "platform/print/PlainGlyphs.h"

#include <cmath>
#include <limits>

namespace dorvex::print {

namespace {

// Characters drawn one glyph each, side by side, exactly as shaping would draw them.
bool needsNoShaping(QChar c)
{
    // Control characters, surrogate halves, combining marks and format characters depend on their
    // neighbours, so they rule out the direct path.
    if (c.unicode() < 0x20 || c.isSurrogate() || c.isMark() || c.category() == QChar::Other_Format)
        return false;
    switch (c.script()) {
    case QChar::Script_Common:
    case QChar::Script_Latin:
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Bopomofo:
        return true;
    default:
        return false;
    }
}

} // namespace

// One entry for every UTF-16 code, 65536 in all, each starting as not looked up.
PlainGlyphs::PlainGlyphs(const QFont& font) : metrics_(font), raw_(QRawFont::fromFont(font)), glyphs_(0x10000)
{
}

const PlainGlyphs::Glyph& PlainGlyphs::glyphOf(QChar c)
{
    Glyph& glyph = glyphs_[c.unicode()];
    // Already looked up: a real advance, or NaN for a character that needs shaping.
    if (glyph.advance >= 0 || std::isnan(glyph.advance))
        return glyph;
    // Marked NaN first, so every early return below records a refusal.
    glyph.advance = std::numeric_limits<float>::quiet_NaN();
    if (!raw_.isValid() || !needsNoShaping(c))
        return glyph;
    const QList<quint32> indexes = raw_.glyphIndexesForString(QString(c));
    // Glyph 0 is the font's "missing" box: another font would have to stand in for it.
    if (indexes.size() != 1 || indexes.first() == 0)
        return glyph;
    const QList<QPointF> advances = raw_.advancesForGlyphIndexes(indexes);
    if (advances.size() != 1)
        return glyph;
    glyph.index = indexes.first();
    glyph.advance = float(advances.first().x());
    return glyph;
}

bool PlainGlyphs::layOut(QStringView text, QGlyphRun& run, qreal& width)
{
    // The buffers are reused between calls; run and width are set only after every character
    // succeeds, so on false they are left as they were.
    indexes_.resize(text.size());
    positions_.resize(text.size());
    qreal x = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const Glyph& glyph = glyphOf(text[i]);
        if (std::isnan(glyph.advance))
            return false;
        indexes_[i] = glyph.index;
        positions_[i] = QPointF(x, 0);
        x += glyph.advance;
    }
    run.setRawFont(raw_);
    run.setGlyphIndexes(indexes_);
    run.setPositions(positions_);
    width = x;
    return true;
}

} // namespace dorvex::print
