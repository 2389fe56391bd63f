#pragma once

#include "platform/text/Currency.h"

#include <QString>

namespace dorvex::market {

// A fee line of a receipt as it prints in the form's table.
struct ReceiptLineText
{
    QString fee;      // FYMC
    QString unit;     // JLDW
    QString quantity; // SL as text
    Currency price;   // DJ
    Currency amount;  // JE
    QString remark;   // BZ
};

// A service line of a unified invoice.
struct InvoiceLineText
{
    QString item;     // FWXM
    QString summary;  // ZY
    QString unit;     // JLDW
    QString quantity; // SL as text
    Currency price;   // DJ
    Currency amount;  // JE
};

// The columns of the receipt's table, in bytes of GB2312 text: the fee name in 19 (cut when
// longer), the unit in 4, the quantity right-aligned in 4, the price ("0.00") right-aligned in 7,
// the amount's 7 digits spaced out right-aligned in 14, a blank, the remark in 40. A text that
// passes its column pushes the next one right by as little as the next one's padding allows,
// so the amount digits stay under their boxes whenever there is room. An amount the form
// cannot print throws AppError (see printableDigits).
QString receiptFeeLine(const ReceiptLineText& line);

// The invoice's columns: item in 16 (cut when longer), summary in 23, unit in 4, quantity
// right-aligned in 7, price ("0.00") right-aligned in 9, the amount's 8 digits spaced out
// right-aligned in 16.
QString invoiceServiceLine(const InvoiceLineText& line);

} // namespace dorvex::market
