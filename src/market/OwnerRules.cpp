/*
 * Carries out the owner form's rules on the current record of a stall data set, with no form
 * involved. Three static tables are created on first use and shared by every call: the clearable
 * columns, the form fields with captions, and the required fields built from those captions. The
 * derive functions each put the record into editing through startEditing and then write fields,
 * leaving the post to the caller; only clearStallOwner posts by itself. End date, user type and
 * total rent come from LeaseRules, so they follow the same rules wherever they are derived.
 */
#include "market/OwnerRules.h"

#include "market/LeaseRules.h"
#include "platform/db/DataSet.h"
#include "platform/text/Currency.h"

namespace dorvex::market {

namespace {

// An invalid date becomes a null value, so the field is emptied rather than given an invalid date.
QVariant dateValue(const QDate& date)
{
    return date.isValid() ? QVariant(date) : QVariant();
}

// Calling edit only when the data set is not already editing lets several derivations in a row
// work on one pending edit.
void startEditing(db::DataSet& stalls)
{
    if (!stalls.isEditing())
        stalls.edit();
}

int termMonths(const db::DataSet& stalls)
{
    return int(stalls.fieldByName(QStringLiteral("ZYQX"))->asInteger());
}

// The end date is derived only from a valid KSRQ; otherwise JSRQ is emptied. YHLX is set from the
// months in either case.
void setEndAndType(db::DataSet& stalls, int months)
{
    const QDate start = stalls.fieldByName(QStringLiteral("KSRQ"))->asDate();
    stalls.fieldByName(QStringLiteral("JSRQ"))
        ->setValue(dateValue(start.isValid() ? leaseEndDate(start, months) : QDate()));
    stalls.fieldByName(QStringLiteral("YHLX"))->setValue(leaseUserType(months));
}

} // namespace

const QStringList& ownerColumns()
{
    static const QStringList columns{
        QStringLiteral("YZXM"), QStringLiteral("SFZH"), QStringLiteral("XB"),   QStringLiteral("NL"),
        QStringLiteral("LXDZ"), QStringLiteral("LXDH"), QStringLiteral("CSHY"), QStringLiteral("HYXH"),
        QStringLiteral("KSRQ"), QStringLiteral("JSRQ"), QStringLiteral("ZYQX"), QStringLiteral("YHLX"),
        QStringLiteral("ZZJ"),
    };
    return columns;
}

const QList<OwnerFormField>& ownerFormFields()
{
    static const QList<OwnerFormField> fields{
        {QStringLiteral("SSGQ"), QStringLiteral("所属管区")},
        {QStringLiteral("TWBH"), QStringLiteral("摊位编号")},
        {QStringLiteral("SFZH"), QStringLiteral("身份证号")},
        {QStringLiteral("YZXM"), QStringLiteral("业主姓名")},
        {QStringLiteral("XB"), QStringLiteral("性别")},
        {QStringLiteral("NL"), QStringLiteral("年龄")},
        {QStringLiteral("LXDZ"), QStringLiteral("联系地址")},
        {QStringLiteral("LXDH"), QStringLiteral("联系电话")},
        {QStringLiteral("CSHY"), QStringLiteral("从事行业")},
        {QStringLiteral("KSRQ"), QStringLiteral("开始日期")},
        {QStringLiteral("ZYQX"), QStringLiteral("租期")},
        {QStringLiteral("JSRQ"), QStringLiteral("结束日期")},
        {QStringLiteral("YHLX"), QStringLiteral("用户类型")},
        {QStringLiteral("YZJG"), QStringLiteral("月租金")},
        {QStringLiteral("ZZJ"), QStringLiteral("总租金")},
        {QStringLiteral("TWLX"), QStringLiteral("摊位类型")},
        {QStringLiteral("TWMJ"), QStringLiteral("面积")},
    };
    return fields;
}

// A column that is not on the form gives back its own name, so a message built from the caption
// always has some text.
QString ownerFieldCaption(const QString& column)
{
    for (const OwnerFormField& field : ownerFormFields())
        if (field.column == column)
            return field.caption;
    return column;
}

const QList<RequiredOwnerField>& requiredOwnerFields()
{
    // Built once on first call, in the order of the literal list, with captions looked up from
    // ownerFormFields, so a caption changed there also changes the required-field message.
    static const QList<RequiredOwnerField> fields = [] {
        QList<RequiredOwnerField> required;
        for (const char* column : {"YZXM", "SFZH", "XB", "CSHY", "KSRQ", "ZYQX"})
            required.append({QString::fromLatin1(column), ownerFieldCaption(QString::fromLatin1(column))});
        return required;
    }();
    return fields;
}

QString requiredFieldMessage(const QString& caption)
{
    return QStringLiteral("“%1”不能为空值。").arg(caption);
}

std::optional<RequiredOwnerField> firstMissingOwnerField(const db::DataSet& stalls)
{
    for (const RequiredOwnerField& required : requiredOwnerFields()) {
        const db::Field* field = stalls.fieldByName(required.column);
        // A field holding only spaces counts as missing, as does a null one; the loop stops at the
        // first, so one message is shown at a time.
        if (field->isNull() || field->asString().trimmed().isEmpty())
            return required;
    }
    return std::nullopt;
}

void deriveLeaseFromStart(db::DataSet& stalls)
{
    startEditing(stalls);
    setEndAndType(stalls, termMonths(stalls));
}

void deriveLeaseFromTerm(db::DataSet& stalls)
{
    // The free-stall test on YZXM comes before startEditing, so a free stall is not even put into
    // editing.
    if (isFreeStall(stalls.fieldByName(QStringLiteral("YZXM"))->asString()))
        return;
    startEditing(stalls);
    const int months = termMonths(stalls);
    setEndAndType(stalls, months);
    // ZZJ is emptied when YZJG is null; otherwise leaseTotalRent gets the monthly rent and the
    // same months that were used for the end date.
    const db::Field* rent = stalls.fieldByName(QStringLiteral("YZJG"));
    stalls.fieldByName(QStringLiteral("ZZJ"))
        ->setValue(rent->isNull() ? QVariant()
                                  : QVariant::fromValue(leaseTotalRent(rent->asCurrency(), months)));
}

void deriveIndustryNumber(db::DataSet& stalls, const QList<Industry>& industries)
{
    // The record is put into editing before the empty-name check, so leaving an empty industry
    // still opens an edit.
    startEditing(stalls);
    const QString name = stalls.fieldByName(QStringLiteral("CSHY"))->asString();
    if (name.isEmpty())
        return;
    // An industry name that industryNumber does not find leaves HYXH unchanged.
    if (const std::optional<int> number = industryNumber(industries, name))
        stalls.fieldByName(QStringLiteral("HYXH"))->setValue(qint64(*number));
}

void clearStallOwner(db::DataSet& stalls)
{
    startEditing(stalls);
    // Each of the thirteen columns of ownerColumns is set to null; columns not in that list, such
    // as SSGQ and TWBH, keep their values.
    for (const QString& column : ownerColumns())
        stalls.fieldByName(column)->setValue(QVariant());
    // Posting here writes the cleared row at once, unlike the derive functions.
    stalls.post();
}

} // namespace dorvex::market
