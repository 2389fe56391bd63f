#pragma once

#include <QString>

namespace dorvex::reports {

// Text made safe for HTML and XML: &, <, >, quotes and CR as references; characters XML 1.0
// cannot hold (control characters other than tab and line breaks, lone surrogates, U+FFFE and
// U+FFFF) as U+FFFD. Tabs and line feeds stay.
QString escapedMarkup(const QString& text);

} // namespace dorvex::reports
