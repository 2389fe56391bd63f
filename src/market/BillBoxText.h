#pragma once

#include <QString>
#include <QStringList>

namespace dorvex::market {

// The lines a text box of a bill holds when filled with `text` at `width` bytes of GB2312 text.
// The text is cut into tokens: a Chinese character is a token of its own; a run of ASCII
// letters, digits and full stops is one, taking with it the blank or punctuation mark that ends
// it (and ending after a full stop not followed by a letter or digit). Tokens are added to a
// line while it is shorter than the width, so a line may pass the width by less than its last
// token. An empty text gives no lines.
QStringList billBoxLines(const QString& text, int width);

} // namespace dorvex::market
