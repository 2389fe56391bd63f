#pragma once

#include <QString>
#include <QVariant>

namespace dorvex::market {

// A receipt or invoice is known by the number printed on its form: the tables refuse a row
// without one, and the user reads this instead of the engine's constraint text.
inline const QString EmptyBillNumberMessage = QStringLiteral("票据编号不能为空。");

// Throws AppError with EmptyBillNumberMessage when the number is NULL, empty or only blanks.
void RequireBillNumber(const QVariant& number);

} // namespace dorvex::market
