#pragma once

#include <QString>

class QWidget;

namespace dorvex::test {

// Types text into a widget key by key, as a user would; unlike QTest::keyClicks it also
// types Chinese characters (as keys carrying their text).
void typeText(QWidget* widget, const QString& text);

} // namespace dorvex::test
