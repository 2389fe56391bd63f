#pragma once

#include <QString>

namespace dorvex {

// Replaces the first occurrence of `search` and looks again from the start until none is
// left, so that occurrences the replacement creates are replaced too. When that could never
// end (an empty search string, or a replacement that contains the search string), every
// occurrence of the original text is replaced once, left to right.
QString ReplaceAll(const QString& text, const QString& search, const QString& replacement);

// The item at `index` (from 0) of a list separated by `delimiter` (one or more characters),
// untrimmed. A delimiter inside a quoted literal does not count: a literal starts with a
// single or double quote and runs on over quoted pieces, #13 / #$0D character codes and ^M
// control characters that follow it. An index past the last item gives the last item.
QString DelimitedItem(const QString& text, const QString& delimiter, int index);

} // namespace dorvex
