#pragma once

#include "market/Industries.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace dorvex::db {
class DataSet;
}

namespace dorvex::market {

// What the owner form does to the current row of the stall rows, without the form.

// The thirteen owner and lease columns, in the order a clear empties them.
const QStringList& ownerColumns();

// The owner form's columns in its order, each with its caption.
struct OwnerFormField
{
    QString column;
    QString caption;
};
const QList<OwnerFormField>& ownerFormFields();
QString ownerFieldCaption(const QString& column);

// The fields the owner form refuses to save empty, in the order they are tested: owner, identity
// card, sex, industry, start, term.
using RequiredOwnerField = OwnerFormField;
const QList<RequiredOwnerField>& requiredOwnerFields();
// "“业主姓名”不能为空值。"
QString requiredFieldMessage(const QString& caption);
// The first required field that is empty (null, or text of blanks only) at the current record.
std::optional<RequiredOwnerField> firstMissingOwnerField(const db::DataSet& stalls);

// Leaving the start date: puts the row into editing and derives the end date (by calendar
// months, an empty term counting as none) and the user type. Without a start date the end date
// is emptied: such a row cannot be saved anyway.
void deriveLeaseFromStart(db::DataSet& stalls);
// Leaving the term, and before every save: on a stall with an owner, as deriveLeaseFromStart and
// the total rent, monthly rent times months (empty without a monthly rent). A free stall is left
// as it is.
void deriveLeaseFromTerm(db::DataSet& stalls);
// Leaving the industry: puts the row into editing and gives it the number of the chosen industry,
// the map's colour. An empty or unknown industry leaves the number as it was.
void deriveIndustryNumber(db::DataSet& stalls, const QList<Industry>& industries);

// Clears the stall to free: the owner and lease columns become empty (null), the stall's own
// columns stay, and the row is written at once.
void clearStallOwner(db::DataSet& stalls);

} // namespace dorvex::market
