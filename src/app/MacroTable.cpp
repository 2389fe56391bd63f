/*
 * Keeps the process-wide macro table as a list searched linearly by case-insensitive name. Fills
 * it from the work date and the configured macros, and expands ~NAME~ references in text against
 * it. setValue is the only writer besides clear, so no entry has an empty value and no two names
 * match.
 */
#include "app/MacroTable.h"

#include "app/ConfigFiles.h"
#include "app/SysParam.h"
#include "platform/error/AppError.h"

namespace dorvex {

MacroTableType MacroTable;

qsizetype MacroTableType::indexOf(const QString& name) const
{
    for (qsizetype i = 0; i < entries_.size(); ++i) {
        // The comparison ignores case, so setting "Year" updates an entry stored as "year" and
        // keeps the stored spelling.
        if (entries_.at(i).first.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString MacroTableType::value(const QString& name) const
{
    const qsizetype index = indexOf(name);
    return index < 0 ? QString() : entries_.at(index).second;
}

void MacroTableType::setValue(const QString& name, const QString& value)
{
    if (name.isEmpty())
        throw AppError(QStringLiteral("宏名不能为空"));
    const qsizetype index = indexOf(name);
    // An empty value deletes the entry, so a removed name and a name never set both read as empty.
    if (value.isEmpty()) {
        if (index >= 0)
            entries_.removeAt(index);
    } else if (index >= 0) {
        entries_[index].second = value;
    } else {
        entries_.append({name, value});
    }
}

QStringList MacroTableType::lines() const
{
    QStringList lines;
    for (const auto& [name, value] : entries_)
        lines += name + QLatin1Char('=') + value;
    return lines;
}

void MacroTableType::clear()
{
    entries_.clear();
}

void RefillMacroTable()
{
    // The date entries are set first, so a configured macro with the same name overrides them, or
    // removes them when its value is empty.
    const QDate& date = SysParam.WorkDate;
    MacroTable.setValue(QStringLiteral("日期"), date.toString(QStringLiteral("yyyyMMdd")));
    MacroTable.setValue(QStringLiteral("年"), date.toString(QStringLiteral("yyyy")));
    MacroTable.setValue(QStringLiteral("月"), date.toString(QStringLiteral("MM")));
    MacroTable.setValue(QStringLiteral("日"), date.toString(QStringLiteral("dd")));
    for (const config::MacroSetting& macro : config::macroSettings())
        MacroTable.setValue(macro.name, macro.value);
}

namespace {

constexpr qsizetype LongestMacroName = 30;

// A name is short and holds no blank or line break, so that a "~" in a comment or a value
// cannot pair with a distant one and take the text between for a name.
bool isMacroName(QStringView candidate)
{
    // A control character fails the "<= u' '" test, and isSpace catches the other Unicode blanks.
    if (candidate.size() > LongestMacroName)
        return false;
    for (const QChar c : candidate) {
        if (c.unicode() <= u' ' || c.isSpace())
            return false;
    }
    return true;
}

} // namespace

QString ExpandMacros(const QString& text)
{
    const QChar tilde = QLatin1Char('~');
    QString result;
    result.reserve(text.size());
    qsizetype copied = 0;
    // Example: for "a~X~b" with X=1, open is 1 and close is 3, so the name is X and the result is
    // "a1". copied becomes 4, no further "~" is found, and the tail gives "a1b".
    for (qsizetype open = text.indexOf(tilde); open >= 0;) {
        const qsizetype close = text.indexOf(tilde, open + 1);
        if (close < 0)
            break;
        const QStringView name = QStringView(text).mid(open + 1, close - open - 1);
        if (!isMacroName(name)) {
            // This "~" stays as written; the next one may still open a name.
            open = close;
            continue;
        }
        result += QStringView(text).mid(copied, open - copied);
        result += MacroTable.value(name.toString());
        copied = close + 1;
        // Searching resumes after the closing "~", so that tilde cannot also open the next name:
        // in "~A~B~" only A is a name.
        open = text.indexOf(tilde, copied);
    }
    // Copies the rest of the text, including any unmatched "~".
    result += QStringView(text).mid(copied);
    return result;
}

QString MacroTableText()
{
    QString text;
    for (const QString& line : MacroTable.lines())
        text += line + QLatin1Char('\r');
    return text;
}

} // namespace dorvex
