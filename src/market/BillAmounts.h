#pragma once

#include "platform/text/Currency.h"

#include <QString>
#include <QStringList>

namespace dorvex::market {

// A pre-printed form has a box for each digit of an amount, from its highest place down to 分.
// A receipt has 7 (万 to 分), a unified invoice 8 (拾万 to 分).
inline constexpr int ReceiptPlaces = 7;
inline constexpr int InvoicePlaces = 8;

// The amount's digits without the decimal point, as "0.00" writes them ("1234.50" -> "123450").
// An amount that is negative or has more digits than the form's places (from 100000.00 on a
// receipt, 1000000.00 on an invoice) throws AppError naming the form and the range it prints:
// its digits would land in the wrong boxes.
QString printableDigits(const Currency& amount, int places, const QString& formName);

// The capital numeral of each place, highest first: "零" to "玖", two blanks for a place before
// the amount's first digit. 1234.50 in 7 places: "  ", 壹, 贰, 叁, 肆, 伍, 零.
QStringList capitalPlaces(const Currency& amount, int places, const QString& formName);

// The total of a receipt in capital numerals: its 7 places joined by three blanks, two blanks
// after the last.
QString receiptCapitalTotal(const Currency& total);
// The total of an invoice in capital numerals: its 8 places joined by three blanks.
QString invoiceCapitalTotal(const Currency& total);

// Every place's digit, leading zeros included, separated by single blanks: 108.00 in 7 places
// "0 0 1 0 8 0 0". The digit boxes of a line amount and of the invoice's small-digit total.
QString spacedDigits(const Currency& amount, int places, const QString& formName);

inline const QString ReceiptFormName = QStringLiteral("收款收据");
inline const QString InvoiceFormName = QStringLiteral("统一发票");

} // namespace dorvex::market
