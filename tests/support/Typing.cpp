/*
 * Clicks each character as its own key: ASCII through keyClick, anything else as Key_unknown
 * carrying the character as text.
 */
#include "support/Typing.h"

#include <QTest>

namespace dorvex::test {

void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

} // namespace dorvex::test
