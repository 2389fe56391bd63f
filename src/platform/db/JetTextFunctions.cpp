// Jet's text functions. Positions and lengths count characters, as Jet does.
#include "platform/db/JetFunctionSupport.h"

namespace dorvex::db {

namespace {

// Rounds the argument half to even with wholeNumber, then fails when the result is below lowest.
// That is 1 for start positions and 0 for lengths, so Mid("abc", 0) fails while Left("abc", 0)
// gives empty text.
qint64 countArgument(const JetArguments& arguments, int index, qint64 lowest)
{
    const qint64 count = arguments.wholeNumber(index);
    if (count < lowest)
        arguments.fail(QStringLiteral("无效的过程调用或参数（%1）").arg(count));
    return count;
}

QVariant length(const JetArguments& arguments)
{
    if (arguments.isNull(0))
        return {};
    // Counts the UTF-16 units of the text form, so a number is measured as CStr writes it:
    // Len(2.5) is 3.
    return qint64(arguments.text(0).size());
}

QVariant middle(const JetArguments& arguments)
{
    if (arguments.isNull(0))
        return {};
    const QString text = arguments.text(0);
    const qint64 start = countArgument(arguments, 1, 1);
    // Without a length, or with a Null one, the rest of the text from start is returned. A start
    // past the end gives empty text, so Mid("abc", 4) is "".
    if (arguments.count() < 3 || arguments.isNull(2))
        return start > text.size() ? QString() : text.mid(start - 1);
    const qint64 count = countArgument(arguments, 2, 0);
    // start is 1-based, so Mid("abcdef", 2, 3) reads from index 1 and gives "bcd". The length is
    // capped at the text's size before mid gets it.
    return start > text.size() ? QString() : text.mid(start - 1, qMin<qint64>(count, text.size()));
}

QVariant left(const JetArguments& arguments)
{
    if (arguments.isNull(0))
        return {};
    const qint64 count = countArgument(arguments, 1, 0);
    // The count is capped at the text's length, so Left("abc", 10) returns "abc".
    return arguments.text(0).left(qMin<qint64>(count, arguments.text(0).size()));
}

QVariant right(const JetArguments& arguments)
{
    if (arguments.isNull(0))
        return {};
    const qint64 count = countArgument(arguments, 1, 0);
    return arguments.text(0).right(qMin<qint64>(count, arguments.text(0).size()));
}

// InStr([start,] text, sought[, compare]): 1-based position, 0 when absent; compare 1 ignores case.
QVariant inString(const JetArguments& arguments)
{
    // With three or four arguments the first is the start; with two, the text and the sought text
    // are arguments 0 and 1. A Null text or sought text gives Null before the start is read.
    const bool withStart = arguments.count() >= 3;
    const int textIndex = withStart ? 1 : 0;
    if (arguments.isNull(textIndex) || arguments.isNull(textIndex + 1))
        return {};
    const qint64 start = withStart ? countArgument(arguments, 0, 1) : 1;
    const QString text = arguments.text(textIndex);
    const QString sought = arguments.text(textIndex + 1);
    // The compare argument counts only when there are four arguments. Any value other than 1, or
    // Null, keeps the search case-sensitive.
    const bool ignoreCase = arguments.count() == 4 && !arguments.isNull(3) && arguments.wholeNumber(3) == 1;
    // A start past the end finds nothing. Otherwise the search begins at start-1, and indexOf's -1
    // for no match becomes 0. For example, InStr(3, "abcabc", "b") searches from index 2, finds
    // index 4 and returns 5.
    if (start > text.size())
        return qint64(0);
    const qsizetype found =
        text.indexOf(sought, start - 1, ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return qint64(found + 1);
}

QVariant upperCase(const JetArguments& arguments)
{
    return arguments.isNull(0) ? QVariant() : QVariant(arguments.text(0).toUpper());
}

QVariant lowerCase(const JetArguments& arguments)
{
    return arguments.isNull(0) ? QVariant() : QVariant(arguments.text(0).toLower());
}

// Jet trims spaces only, not tabs or line breaks.
QString trimSpaces(const QString& text, bool leading, bool trailing)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Only the space character is removed, so Trim("  a\t ") gives "a\t": the trailing scan stops
    // at the tab.
    while (leading && begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (trailing && end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

template <bool Leading, bool Trailing>
QVariant trim(const JetArguments& arguments)
{
    return arguments.isNull(0) ? QVariant() : QVariant(trimSpaces(arguments.text(0), Leading, Trailing));
}

// The longest text that Space and String will build; larger counts fail before any text is
// allocated.
constexpr qint64 LongestText = 100000000;

QVariant spaces(const JetArguments& arguments)
{
    if (arguments.isNull(0))
        return {};
    const qint64 count = countArgument(arguments, 0, 0);
    if (count > LongestText)
        arguments.fail(QStringLiteral("字符串太长"));
    return QString(count, QLatin1Char(' '));
}

// String(n, c): c is a character code or a text whose first character repeats.
QVariant repeated(const JetArguments& arguments)
{
    // Either argument being Null gives Null.
    if (arguments.anyNull())
        return {};
    const qint64 count = countArgument(arguments, 0, 0);
    if (count > LongestText)
        arguments.fail(QStringLiteral("字符串太长"));
    QChar character;
    const QVariant given = arguments.value(1);
    // Text gives its first character, so String(3, "xyz") is "xxx", and empty text fails. Any
    // other value is read as a whole-number character code that must fit in 16 bits, so String(2,
    // 65) is "AA".
    if (given.typeId() == QMetaType::QString) {
        if (given.toString().isEmpty())
            arguments.fail(QStringLiteral("无效的过程调用或参数（空字符串）"));
        character = given.toString().at(0);
    } else {
        const qint64 code = arguments.wholeNumber(1);
        if (code < 0 || code > 0xFFFF)
            arguments.fail(QStringLiteral("无效的字符代码 %1").arg(code));
        character = QChar(char16_t(code));
    }
    return QString(count, character);
}

// Str leaves a blank where a positive number's sign would be.
QVariant numberString(const JetArguments& arguments)
{
    if (arguments.isNull(0))
        return {};
    const double value = arguments.number(0);
    // An integer argument is written with QString::number, so every digit of a large value
    // survives; other values use jetNumberText. The sign test still reads the value as a double.
    const QString text = arguments.value(0).typeId() == QMetaType::LongLong
                             ? QString::number(arguments.wholeNumber(0))
                             : jetNumberText(value);
    // Non-negative values get a leading blank: Str(5) is " 5", Str(0) is " 0" and Str(-5) is "-5".
    return value < 0 ? text : QLatin1Char(' ') + text;
}

QVariant toText(const JetArguments& arguments)
{
    return arguments.isNull(0) ? QVariant() : QVariant(arguments.text(0));
}

} // namespace

void registerJetTextFunctions(sqlite3* handle)
{
    registerJetFunction<length>(handle, "Len", {1});
    registerJetFunction<middle>(handle, "Mid", {2, 3});
    registerJetFunction<left>(handle, "Left", {2});
    registerJetFunction<right>(handle, "Right", {2});
    registerJetFunction<inString>(handle, "InStr", {2, 3, 4});
    registerJetFunction<upperCase>(handle, "UCase", {1});
    registerJetFunction<lowerCase>(handle, "LCase", {1});
    // Trim, LTrim and RTrim are one template whose two flags choose which ends to strip.
    registerJetFunction<trim<true, true>>(handle, "Trim", {1});
    registerJetFunction<trim<true, false>>(handle, "LTrim", {1});
    registerJetFunction<trim<false, true>>(handle, "RTrim", {1});
    registerJetFunction<spaces>(handle, "Space", {1});
    registerJetFunction<repeated>(handle, "String", {2});
    registerJetFunction<numberString>(handle, "Str", {1});
    registerJetFunction<toText>(handle, "CStr", {1});
}

} // namespace dorvex::db
