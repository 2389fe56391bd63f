/*
 * Turns money amounts into the digits for the boxes of pre-printed forms. printableDigits checks
 * the amount and drops the decimal point. capitalPlaces maps each digit to its capital numeral,
 * with blanks padding on the left. spacedDigits pads with zeros instead. The receipt and invoice
 * helpers fix the number of places and the form name.
 */
#include "market/BillAmounts.h"

#include "platform/error/AppError.h"
#include "platform/text/NumberFormat.h"

namespace dorvex::market {

namespace {

// This string is indexed by digit value, 0 to 9.
const QString CapitalNumerals = QStringLiteral("零壹贰叁肆伍陆柒捌玖");

// The largest amount the places hold: 99999.99 for 7.
QString largestPrintable(int places)
{
    // The result is places − 2 nines followed by ".99". For an invoice's 8 places that gives
    // 999999.99.
    return QString(places - 2, QLatin1Char('9')) + QStringLiteral(".99");
}

} // namespace

QString printableDigits(const Currency& amount, int places, const QString& formName)
{
    QString digits = text::formatCurrency(amount, QStringLiteral("0.00"));
    digits.remove(QLatin1Char('.'));
    // The digit count is taken after the point is removed. 100000.00 gives 8 digits, which is more
    // than a receipt's 7 places.
    if (amount < Currency() || digits.size() > places)
        throw AppError(QStringLiteral("金额%1超出了%2上能打印的范围（0.00至%3元），不能打印。")
                           .arg(text::formatCurrency(amount, QStringLiteral("0.00")), formName,
                                largestPrintable(places)));
    return digits;
}

QStringList capitalPlaces(const Currency& amount, int places, const QString& formName)
{
    const QString digits = printableDigits(amount, places, formName);
    // Blank places fill the left side: 1234.50 has 6 digits, so in 7 places it gets 1 blank.
    QStringList boxes(places - digits.size(), QStringLiteral("  "));
    for (const QChar digit : digits)
        boxes.append(CapitalNumerals.at(digit.digitValue()));
    return boxes;
}

QString receiptCapitalTotal(const Currency& total)
{
    return capitalPlaces(total, ReceiptPlaces, ReceiptFormName).join(QStringLiteral("   ")) +
           QStringLiteral("  ");
}

QString invoiceCapitalTotal(const Currency& total)
{
    return capitalPlaces(total, InvoicePlaces, InvoiceFormName).join(QStringLiteral("   "));
}

QString spacedDigits(const Currency& amount, int places, const QString& formName)
{
    // The digits are padded on the left with zeros: 108.00 gives "10800", which becomes "0010800"
    // in 7 places.
    const QString digits = printableDigits(amount, places, formName).rightJustified(places, QLatin1Char('0'));
    QStringList spaced;
    for (const QChar digit : digits)
        spaced.append(digit);
    return spaced.join(QLatin1Char(' '));
}

} // namespace dorvex::market
