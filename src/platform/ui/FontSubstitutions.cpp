#include "platform/ui/FontSubstitutions.h"

#include <QFont>

namespace dorvex::ui {

void applyFontSubstitutions()
{
    QFont::insertSubstitution(QStringLiteral("宋体"), QStringLiteral("Noto Serif CJK SC"));
    QFont::insertSubstitution(QStringLiteral("黑体"), QStringLiteral("Noto Sans CJK SC"));
}

} // namespace dorvex::ui
