/*
 * Builds a text key from a stall number so that plain string order puts smaller numbers first. The
 * leading non-digits are kept as a prefix, and the rest is zero-padded to three digits, separately
 * on each side of a dash.
 */
#include "market/StallNumber.h"

namespace dorvex::market {

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

QString padded(const QString& text, int width)
{
    // This only pads and never cuts, so a longer text such as "1234" comes back unchanged.
    return text.length() < width ? QString(width - text.length(), QLatin1Char('0')) + text : text;
}

QString paddedNumberPart(const QString& number)
{
    const int dash = number.indexOf(QLatin1Char('-'));
    if (dash < 0)
        return padded(number, 3);
    // Three places before the "-" (counting the "-" itself as the fourth), three after it.
    const QString left = padded(number.left(dash + 1), 4);
    const QString right = padded(number.mid(dash + 1).trimmed(), 3);
    return left + right;
}

} // namespace

QString stallSortKey(const QString& stallNumber)
{
    if (stallNumber.isEmpty())
        return {};
    QString prefix;
    QString number;
    if (isDigit(stallNumber.front())) {
        number = stallNumber;
    } else {
        // For "B3-5" the scan stops at index 1, which leaves prefix "B" and number "3-5". For
        // "ABC" it runs to the end, the number is empty, and "ABC" is returned.
        int firstDigit = 0;
        while (firstDigit < stallNumber.length() && !isDigit(stallNumber.at(firstDigit)))
            ++firstDigit;
        prefix = stallNumber.left(firstDigit);
        number = stallNumber.mid(firstDigit).trimmed();
    }
    if (number.isEmpty())
        return prefix;
    return prefix + paddedNumberPart(number);
}

} // namespace dorvex::market
