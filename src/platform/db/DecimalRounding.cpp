/*
 * Rounds a double to a fixed number of decimals using the decimal text of its 15 significant
 * digits rather than its binary value, so ties are decided on the digits people see.
 * roundToDecimals splits that text into integer and fraction digit strings, pads or cuts the
 * fraction, and carries a round-up through incrementDigits; isZero and toText read the result.
 */
#include "platform/db/DecimalRounding.h"

#include <cmath>

namespace dorvex::db {

namespace {

constexpr int SignificantDigits = 15;

// Adds one to the last digit of a digit string, carrying leftwards; may grow it by one digit.
void incrementDigits(QString& digits)
{
    // Carries from the right: "129" becomes "130", and "99" becomes "100", growing by one digit.
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits.at(i) != QLatin1Char('9')) {
            digits[i] = QChar(digits.at(i).unicode() + 1);
            return;
        }
        digits[i] = QLatin1Char('0');
    }
    digits.prepend(QLatin1Char('1'));
}

} // namespace

bool DecimalDigits::isZero() const
{
    auto allZero = [](const QString& digits) {
        for (QChar c : digits) {
            if (c != QLatin1Char('0'))
                return false;
        }
        return true;
    };
    return allZero(integer) && allZero(fraction);
}

QString DecimalDigits::toText() const
{
    QString text = negative ? QStringLiteral("-") : QString();
    text += integer.isEmpty() ? QStringLiteral("0") : integer;
    if (!fraction.isEmpty())
        text += QLatin1Char('.') + fraction;
    return text;
}

DecimalDigits roundToDecimals(double value, int decimals, TieBreak tie)
{
    DecimalDigits result;
    if (value == 0.0) {
        result.fraction = QString(decimals, QLatin1Char('0'));
        return result;
    }
    // "d.dddddddddddddde+XX": 15 significant digits and the exponent.
    const QString scientific = QString::number(std::abs(value), 'e', SignificantDigits - 1);
    const qsizetype e = scientific.indexOf(QLatin1Char('e'));
    // digits holds the 15 significant digits without the point, and pointPosition is the exponent
    // plus one. For example, 2.675 gives digits "267500000000000" and pointPosition 1, so integer
    // is "2" and fraction is "67500000000000".
    const QString digits = scientific.left(1) + scientific.mid(2, e - 2);
    const int pointPosition = scientific.mid(e + 1).toInt() + 1;

    QString integer;
    QString fraction;
    if (pointPosition <= 0) {
        fraction = QString(-pointPosition, QLatin1Char('0')) + digits;
    } else if (pointPosition >= digits.size()) {
        integer = digits + QString(pointPosition - digits.size(), QLatin1Char('0'));
    } else {
        integer = digits.left(pointPosition);
        fraction = digits.mid(pointPosition);
    }

    if (fraction.size() <= decimals) {
        fraction += QString(decimals - fraction.size(), QLatin1Char('0'));
    } else {
        const QChar next = fraction.at(decimals);
        bool restNonZero = false;
        for (qsizetype i = decimals + 1; i < fraction.size(); ++i)
            restNonZero = restNonZero || fraction.at(i) != QLatin1Char('0');
        QString kept = integer + fraction.left(decimals);
        // Example for 0.125 to 2 decimals: kept is "12", next is '5' and the rest is zeros. ToEven
        // keeps 0.12 because 2 is even; AwayFromZero gives 0.13.
        const bool lastOdd = !kept.isEmpty() && (kept.back().digitValue() % 2) == 1;
        bool up = next > QLatin1Char('5');
        if (next == QLatin1Char('5'))
            up = tie == TieBreak::AwayFromZero || restNonZero || lastOdd;
        // kept is empty only when there are no integer digits and decimals is 0, as for 0.4; a "0"
        // is needed before incrementDigits can carry into it.
        if (kept.isEmpty())
            kept = QStringLiteral("0");
        if (up)
            incrementDigits(kept);
        integer = kept.left(kept.size() - decimals);
        fraction = kept.right(decimals);
    }
    while (!integer.isEmpty() && integer.front() == QLatin1Char('0'))
        integer.remove(0, 1);
    result.integer = integer;
    result.fraction = fraction;
    // A value that rounds to zero is never negative, so -0.001 to 2 decimals gives "0.00", not
    // "-0.00".
    result.negative = value < 0 && !result.isZero();
    return result;
}

} // namespace dorvex::db
