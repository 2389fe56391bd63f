/*
 * A Field is one column of a DataSet and holds no value of its own: value, setValue and isNull go
 * through the data set by the field's index. The asX readers convert the current value to one
 * kind, give a default for NULL, and raise AppError when the value will not convert. displayTextOf
 * renders either a QVariant under the display format or a stored cell, taking shortcuts for common
 * storage classes before falling back to the variant path. splitFieldNames parses the
 * ';'-separated name lists the data set uses for sort, key, link and locate fields.
 */
#include "platform/db/Field.h"

#include "platform/db/DataSet.h"
#include "platform/db/FieldValue.h"
#include "platform/error/AppError.h"
#include "platform/text/Currency.h"
#include "platform/text/NumberFormat.h"
#include "platform/text/ShortDate.h"

#include <cmath>

namespace dorvex::db {

// Numeric kinds align right and all others align left; the alignment is fixed at construction from
// the field's kind.
Field::Field(DataSet& dataSet, int index, FieldInfo info)
    : dataSet_(dataSet), index_(index), info_(std::move(info)),
      alignment_(isNumericKind(info_.kind) ? Qt::AlignRight | Qt::AlignVCenter
                                           : Qt::AlignLeft | Qt::AlignVCenter)
{
}

bool Field::isReadOnly() const
{
    // The field is read-only when either its own info or the whole data set says so.
    return info_.readOnly || dataSet_.isReadOnly();
}

QVariant Field::value() const
{
    return dataSet_.fieldValue(index_);
}

void Field::setValue(const QVariant& value)
{
    dataSet_.setFieldValue(index_, value);
}

bool Field::isNull() const
{
    return value().isNull();
}

QString Field::asString() const
{
    return valueText(value());
}

namespace {

[[noreturn]] void throwNotAs(const Field& field, const QString& kindWord)
{
    throw AppError(
        QStringLiteral("“%1”的值“%2”不是%3").arg(field.displayLabel(), field.asString(), kindWord));
}

template <typename T>
T readAs(const Field& field, FieldKind kind, const QString& kindWord, T (*take)(const QVariant&))
{
    const QVariant current = field.value();
    // NULL is not an error: it yields T(), that is 0, 0.0, false, or an invalid date or time.
    if (current.isNull())
        return T();
    const auto converted = convertValue(current, kind);
    // Any non-NULL value that convertValue cannot turn into the kind raises AppError, naming the
    // field's label and its text.
    if (!converted || converted->isNull())
        throwNotAs(field, kindWord);
    return take(*converted);
}

} // namespace

qint64 Field::asInteger() const
{
    return readAs<qint64>(*this, FieldKind::Integer, QStringLiteral("整数"),
                          [](const QVariant& v) { return v.toLongLong(); });
}

double Field::asFloat() const
{
    return readAs<double>(*this, FieldKind::Float, QStringLiteral("数值"),
                          [](const QVariant& v) { return v.toDouble(); });
}

Currency Field::asCurrency() const
{
    return readAs<Currency>(*this, FieldKind::Currency, QStringLiteral("金额"),
                            [](const QVariant& v) { return v.value<Currency>(); });
}

QDate Field::asDate() const
{
    return readAs<QDate>(*this, FieldKind::Date, QStringLiteral("日期"),
                         [](const QVariant& v) { return v.toDate(); });
}

QDateTime Field::asDateTime() const
{
    return readAs<QDateTime>(*this, FieldKind::DateTime, QStringLiteral("日期时间"),
                             [](const QVariant& v) { return v.toDateTime(); });
}

bool Field::asBoolean() const
{
    return readAs<bool>(*this, FieldKind::Boolean, QStringLiteral("逻辑值"),
                        [](const QVariant& v) { return v.toBool(); });
}

QString Field::displayText() const
{
    return displayTextOf(value());
}

QString Field::displayTextOf(const QVariant& current) const
{
    // Without a display format, every value takes the plain valueText path.
    if (current.isNull() || displayFormat_.isEmpty())
        return valueText(current);
    // Currency is checked before typeId, because it is a registered custom type that the switch
    // below would not match.
    if (current.metaType() == QMetaType::fromType<Currency>())
        return text::formatCurrency(current.value<Currency>(), displayFormat_);
    switch (current.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Double:
        // Integers are formatted as doubles here too, so one formatNumber serves both.
        return text::formatNumber(current.toDouble(), displayFormat_);
    default:
        return valueText(current);
    }
}

namespace {

// "2024-01-31" as stored, when it is a real date: the short date is the same digits.
std::optional<QString> storedDateAsShortDate(QByteArrayView bytes)
{
    // Example: "2024-01-31" becomes "2024.01.31". "2024-02-30" fails QDate::isValid and falls
    // through to the variant path.
    if (bytes.size() != 10 || bytes[4] != '-' || bytes[7] != '-')
        return std::nullopt;
    int parts[3] = {0, 0, 0};
    const int starts[3] = {0, 5, 8};
    const int lengths[3] = {4, 2, 2};
    for (int part = 0; part < 3; ++part) {
        for (int i = starts[part]; i < starts[part] + lengths[part]; ++i) {
            if (bytes[i] < '0' || bytes[i] > '9')
                return std::nullopt;
            parts[part] = parts[part] * 10 + (bytes[i] - '0');
        }
    }
    if (!QDate::isValid(parts[0], parts[1], parts[2]))
        return std::nullopt;
    QString text = QString::fromLatin1(bytes.data(), 10);
    text[4] = QLatin1Char('.');
    text[7] = QLatin1Char('.');
    return text;
}

} // namespace

QString Field::displayTextOf(const Cell& cell) const
{
    switch (cell.type) {
    case StorageClass::Null:
        return QString();
    case StorageClass::Text:
        // Text kinds show the stored UTF-8 bytes as they are, with no conversion.
        if (kind() == FieldKind::String || kind() == FieldKind::Memo || kind() == FieldKind::Unknown)
            return QString::fromUtf8(cell.bytes);
        if (kind() == FieldKind::Date) {
            if (auto text = storedDateAsShortDate(cell.bytes))
                return *text;
        }
        break;
    case StorageClass::Integer:
        if (kind() == FieldKind::Integer) {
            // An empty display format prints the integer as is, so large values lose no digits
            // through a double.
            return displayFormat_.isEmpty() ? QString::number(cell.integer)
                                            : text::formatNumber(double(cell.integer), displayFormat_);
        }
        break;
    case StorageClass::Real:
        // Float always goes through formatNumber, even with an empty format. Non-finite reals fall
        // back to the variant path.
        if (kind() == FieldKind::Float && std::isfinite(cell.real))
            return text::formatNumber(cell.real, displayFormat_);
        break;
    case StorageClass::Blob:
        break;
    }
    // Every case that did not return above converts the cell to a QVariant of the field's kind and
    // formats that.
    return displayTextOf(cellToVariant(cell, kind()));
}

QStringList splitFieldNames(const QString& names)
{
    QStringList result;
    // Example: "a; b;;c " gives "a", "b" and "c"; empty and blank names are dropped, and the rest
    // are trimmed.
    for (const QString& name : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (!name.trimmed().isEmpty())
            result << name.trimmed();
    }
    return result;
}

} // namespace dorvex::db
