/*
 * Guards bill rows: a NULL, empty or blank number throws AppError with the shared message.
 */
#include "market/BillNumber.h"

#include "platform/error/AppError.h"

namespace dorvex::market {

void RequireBillNumber(const QVariant& number)
{
    if (number.isNull() || number.toString().trimmed().isEmpty())
        throw AppError(EmptyBillNumberMessage);
}

} // namespace dorvex::market
