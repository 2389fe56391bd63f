#include "platform/ui/FontSubstitutions.h"

#include <QFont>
#include <QStringList>

namespace dorvex::ui {

void applyFontSubstitutions()
{
    // UMing and Zen Hei come first because text printed with them reads back from a PDF as it
    // was printed. Noto CJK draws some ideographs with the glyph of a look-alike radical (页 as
    // ⻚), and a PDF's text then names the radical, so Noto only stands in when they are missing.
    QFont::insertSubstitutions(QStringLiteral("宋体"),
                               {QStringLiteral("AR PL UMing CN"), QStringLiteral("Noto Serif CJK SC")});
    QFont::insertSubstitutions(QStringLiteral("黑体"),
                               {QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Noto Sans CJK SC")});
}

} // namespace dorvex::ui
