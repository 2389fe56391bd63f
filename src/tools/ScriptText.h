#pragma once

#include "platform/text/AsciiCase.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace dorvex::tools {

// Case changes of the script manager: ASCII letters only, so that Chinese text, full-width
// letters and the like stay as they are.
using text::asciiLower;
using text::asciiUpper;

// "删去空格": leading, trailing or both kinds of blanks (spaces, tabs and other control
// characters) removed from every line; the line breaks stay.
enum class TrimSide { Left, Right, Both };
QString trimLines(const QString& text, TrimSide side);

struct FindOptions
{
    bool matchCase = false;
    bool wholeWord = false;
};

// The first match of pattern at or after from, -1 when there is none. A whole word has no letter,
// digit or "_" right before or after it.
qsizetype findForward(const QString& text, const QString& pattern, qsizetype from, const FindOptions& options);

// Every match from `from` to the end replaced, the search going on after each replacement, so a
// replacement holding the search text ends after one pass. Gives the number replaced.
QString replaceAllFrom(const QString& text, const QString& pattern, const QString& replacement, qsizetype from,
                       const FindOptions& options, int& replaced);

// "跳至第几行": the line number typed, when it is a whole number from 1 to lineCount.
std::optional<int> lineToGoTo(const QString& typed, int lineCount);

// The field-name panel's line: prefix, the field in capitals and suffix for every field, the
// separator between them, the three trimmed and in capitals.
QString fieldNameLine(const QStringList& fields, const QString& prefix, const QString& suffix,
                      const QString& separator);

} // namespace dorvex::tools
