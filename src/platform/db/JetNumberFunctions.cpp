// Jet's number functions and conversions. Conversions to whole numbers round half to even, as
// Jet does; Round does too.
#include "platform/db/DecimalRounding.h"
#include "platform/db/JetFunctionSupport.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace dorvex::db {

namespace {

// True only when the argument is stored as an integer. Int, Fix and Round then return it as
// stored, and Abs takes its integer absolute value, so large values keep every digit instead of
// passing through a double.
bool isInteger(const JetArguments& arguments, int index)
{
    return arguments.value(index).typeId() == QMetaType::LongLong;
}

// Val reads the number at the start of a text, skipping blanks, tabs and line feeds anywhere
// in it; "&H1F" and "&O17" are hexadecimal and octal. No number reads as 0.
double leadingNumber(const QString& text)
{
    // Blanks are removed everywhere, not only at the start, so "1 2 3x" reads as 123.
    QString compact;
    for (QChar c : text) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') &&
            c != QLatin1Char('\r'))
            compact += c;
    }
    // The radix prefix is tried first, so "&H1F" gives 31. Digits that toLongLong cannot read in
    // that base give 0.
    static const QRegularExpression radix(QStringLiteral("^&([HhOo])([0-9A-Fa-f]+)"));
    const QRegularExpressionMatch radixMatch = radix.match(compact);
    if (radixMatch.hasMatch()) {
        const bool hex = radixMatch.captured(1).toUpper() == QLatin1String("H");
        bool ok = false;
        const qint64 value = radixMatch.captured(2).toLongLong(&ok, hex ? 16 : 8);
        return ok ? double(value) : 0.0;
    }
    // Takes the longest leading decimal form, with an optional exponent written with E or D.
    static const QRegularExpression decimal(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([EeDd][+-]?\\d+)?"));
    const QRegularExpressionMatch match = decimal.match(compact);
    if (!match.hasMatch())
        return 0.0;
    QString written = match.captured(0);
    written.replace(QLatin1Char('d'), QLatin1Char('e')).replace(QLatin1Char('D'), QLatin1Char('e'));
    return written.toDouble();
}

QVariant value(const JetArguments& arguments)
{
    if (arguments.isNull(0))
        return {};
    const QVariant given = arguments.value(0);
    // A stored number goes straight to number(). Only text is scanned by leadingNumber, so
    // Val("12abc") is 12 and unreadable text gives 0 instead of failing.
    if (given.typeId() != QMetaType::QString)
        return jetNumberResult(arguments.number(0));
    return jetNumberResult(leadingNumber(given.toString()));
}

template <qint64 Lowest, qint64 Highest>
QVariant wholeConversion(const JetArguments& arguments)
{
    if (arguments.isNull(0))
        return {};
    const double number = arguments.number(0);
    // The first test keeps non-finite values and values far outside the range away from
    // wholeNumber. The second catches halves that round outward. For CInt, 32767.5 passes the
    // first test but rounds to even 32768 and fails, while -32768.5 rounds to -32768 and is
    // accepted.
    if (!std::isfinite(number) || number < double(Lowest) - 0.5 || number > double(Highest) + 0.5)
        arguments.fail(QStringLiteral("溢出"));
    const qint64 result = arguments.wholeNumber(0);
    if (result < Lowest || result > Highest)
        arguments.fail(QStringLiteral("溢出"));
    return result;
}

QVariant toDouble(const JetArguments& arguments)
{
    return arguments.isNull(0) ? QVariant() : QVariant(arguments.number(0));
}

// Currency keeps four decimals.
QVariant toCurrency(const JetArguments& arguments)
{
    if (arguments.isNull(0))
        return {};
    const double number = arguments.number(0);
    // Values beyond the bound fail before rounding. Otherwise the value is rounded to four places
    // with ties to even, and a whole result comes back as an integer, so CCur(3) gives 3.
    if (!std::isfinite(number) || std::abs(number) > 922337203685477.0)
        arguments.fail(QStringLiteral("溢出"));
    return jetNumberResult(roundToDecimals(number, 4, TieBreak::ToEven).toDouble());
}

template <double (*Cut)(double)>
QVariant wholePart(const JetArguments& arguments)
{
    if (arguments.isNull(0))
        return {};
    if (isInteger(arguments, 0))
        return arguments.value(0);
    // Int floors and Fix truncates: for -2.5, Int gives -3 and Fix gives -2. Both come back as
    // integers when they fit.
    return jetNumberResult(Cut(arguments.number(0)));
}

double floorOf(double value)
{
    return std::floor(value);
}
double truncationOf(double value)
{
    return std::trunc(value);
}

QVariant absolute(const JetArguments& arguments)
{
    if (arguments.isNull(0))
        return {};
    // The lowest qint64 has no positive counterpart in qint64, so it takes the double path instead
    // of std::abs on the integer.
    if (isInteger(arguments, 0) && arguments.wholeNumber(0) != std::numeric_limits<qint64>::min())
        return std::abs(arguments.wholeNumber(0));
    return jetNumberResult(std::abs(arguments.number(0)));
}

QVariant sign(const JetArguments& arguments)
{
    if (arguments.isNull(0))
        return {};
    const double number = arguments.number(0);
    // Gives -1, 0 or 1 from the value read as a number. NaN compares false both ways, so it gives
    // 0.
    return number > 0 ? 1 : number < 0 ? -1 : 0;
}

QVariant round(const JetArguments& arguments)
{
    if (arguments.isNull(0))
        return {};
    // A missing or Null second argument means zero places. The count is rounded like any
    // whole-number conversion and must lie between 0 and 15; this is checked even when the value
    // is an integer.
    const qint64 decimals = arguments.count() > 1 && !arguments.isNull(1) ? arguments.wholeNumber(1) : 0;
    if (decimals < 0 || decimals > 15)
        arguments.fail(QStringLiteral("无效的小数位数 %1").arg(decimals));
    // An integer has no fraction, so it is returned as stored whatever the count.
    if (isInteger(arguments, 0))
        return arguments.value(0);
    const double number = arguments.number(0);
    if (!std::isfinite(number))
        arguments.fail(QStringLiteral("溢出"));
    const double rounded = roundToDecimals(number, int(decimals), TieBreak::ToEven).toDouble();
    // With no places the result may become an integer: Round(2.5) gives 2 and Round(3.5) gives 4.
    // With places the result stays a double even when it is whole.
    return decimals == 0 ? jetNumberResult(rounded) : QVariant(rounded);
}

} // namespace

void registerJetNumberFunctions(sqlite3* handle)
{
    registerJetFunction<value>(handle, "Val", {1});
    // CInt and CLng share one conversion and differ only in the range each instance accepts:
    // signed 16-bit and signed 32-bit.
    registerJetFunction<wholeConversion<-32768, 32767>>(handle, "CInt", {1});
    registerJetFunction<wholeConversion<-2147483648LL, 2147483647LL>>(handle, "CLng", {1});
    registerJetFunction<toDouble>(handle, "CDbl", {1});
    registerJetFunction<toCurrency>(handle, "CCur", {1});
    registerJetFunction<wholePart<floorOf>>(handle, "Int", {1});
    registerJetFunction<wholePart<truncationOf>>(handle, "Fix", {1});
    registerJetFunction<absolute>(handle, "Abs", {1});
    registerJetFunction<sign>(handle, "Sgn", {1});
    registerJetFunction<round>(handle, "Round", {1, 2});
}

} // namespace dorvex::db
