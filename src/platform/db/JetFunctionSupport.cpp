/*
 * Adapts SQLite function arguments and results to Jet's conversion rules. JetArguments reads the
 * argument array by index and turns SQLite integer, float, text and blob values into Qt values,
 * text, numbers, whole numbers, dates and truth values. A failed conversion goes through fail,
 * which throws AppError prefixed with the function's name. setJetResult maps a returned QVariant
 * back to an SQLite result, and registerEngineFunction attaches one callback under each allowed
 * argument count. jetNumberText and jetNumberResult give Jet's display text and storage type for a
 * double.
 */
#include "platform/db/JetFunctionSupport.h"

#include "platform/db/DecimalRounding.h"
#include "platform/db/SqliteError.h"
#include "platform/error/AppError.h"

#include <cmath>

namespace dorvex::db {

bool JetArguments::isNull(int index) const
{
    return sqlite3_value_type(values_[index]) == SQLITE_NULL;
}

bool JetArguments::anyNull() const
{
    for (int i = 0; i < count_; ++i) {
        if (isNull(i))
            return true;
    }
    return false;
}

QVariant JetArguments::value(int index) const
{
    sqlite3_value* value = values_[index];
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_value_int64(value)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(value));
    case SQLITE_TEXT:
        // The byte count is passed so the text keeps its full length even with embedded zero
        // bytes.
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)),
                                          sqlite3_value_bytes(value)));
    case SQLITE_BLOB:
        return QVariant(
            QByteArray(static_cast<const char*>(sqlite3_value_blob(value)), sqlite3_value_bytes(value)));
    default:
        return QVariant();
    }
}

QString JetArguments::text(int index) const
{
    switch (sqlite3_value_type(values_[index])) {
    case SQLITE_INTEGER:
        return QString::number(sqlite3_value_int64(values_[index]));
    case SQLITE_FLOAT:
        // Floats use Jet's number text, so 3.0 reads as 3.
        return jetNumberText(sqlite3_value_double(values_[index]));
    case SQLITE_TEXT:
        return value(index).toString();
    case SQLITE_BLOB:
        // fail throws, so control never reaches the next case.
        fail(QStringLiteral("类型不匹配（二进制数据）"));
    default:
        fail(QStringLiteral("无效使用 Null"));
    }
}

double JetArguments::number(int index) const
{
    switch (sqlite3_value_type(values_[index])) {
    case SQLITE_INTEGER:
        return double(sqlite3_value_int64(values_[index]));
    case SQLITE_FLOAT:
        return sqlite3_value_double(values_[index]);
    case SQLITE_TEXT: {
        const QString written = text(index);
        bool ok = false;
        // Text must parse whole after trimming: " 12 " gives 12, while 12a throws.
        const double result = written.trimmed().toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("类型不匹配（“%1”不是数字）").arg(written));
        return result;
    }
    case SQLITE_BLOB:
        fail(QStringLiteral("类型不匹配（二进制数据）"));
    default:
        fail(QStringLiteral("无效使用 Null"));
    }
}

qint64 JetArguments::wholeNumber(int index) const
{
    if (sqlite3_value_type(values_[index]) == SQLITE_INTEGER)
        return sqlite3_value_int64(values_[index]);
    const double value = number(index);
    // Past 9e15 a double may not hold every integer exactly (2^53 is about 9.007e15), so larger
    // values throw as overflow.
    if (!std::isfinite(value) || std::abs(value) > 9.0e15)
        fail(QStringLiteral("溢出"));
    // Rounds half to even: 2.5 gives 2, 3.5 gives 4.
    return qint64(roundToDecimals(value, 0, TieBreak::ToEven).toDouble());
}

std::optional<JetDateTime> JetArguments::dateTime(int index) const
{
    switch (sqlite3_value_type(values_[index])) {
    case SQLITE_NULL:
        return std::nullopt;
    case SQLITE_TEXT: {
        const QString written = text(index);
        // Blank text counts as no date rather than an error.
        if (written.trimmed().isEmpty())
            return std::nullopt;
        const std::optional<JetDateTime> parsed = parseJetDateTime(written);
        if (!parsed || !parsed->isValid())
            fail(QStringLiteral("类型不匹配（“%1”不是日期）").arg(written));
        return parsed;
    }
    case SQLITE_BLOB:
        fail(QStringLiteral("类型不匹配（二进制数据）"));
    default: {
        // Integers and floats are read as date serials; a serial fromSerial rejects throws as out
        // of range.
        const std::optional<JetDateTime> converted = JetDateTime::fromSerial(number(index));
        if (!converted)
            fail(QStringLiteral("日期超出范围"));
        return converted;
    }
    }
}

bool JetArguments::truth(int index) const
{
    // Null is false; any other value must read as a number, so non-numeric text throws through
    // number.
    if (isNull(index))
        return false;
    return number(index) != 0.0;
}

void JetArguments::fail(const QString& reason) const
{
    // Every message begins with the function name held in function_.
    throw AppError(QStringLiteral("函数 %1：%2").arg(QLatin1String(function_), reason));
}

void setJetResult(sqlite3_context* context, const QVariant& result)
{
    if (!result.isValid() || result.isNull()) {
        sqlite3_result_null(context);
        return;
    }
    switch (result.typeId()) {
    case QMetaType::Bool:
        sqlite3_result_int(context, result.toBool() ? 1 : 0);
        return;
    case QMetaType::Int:
    case QMetaType::LongLong:
        sqlite3_result_int64(context, result.toLongLong());
        return;
    case QMetaType::Double: {
        const double value = result.toDouble();
        if (!std::isfinite(value)) {
            // Infinity and NaN become an SQL error instead of a stored value.
            sqlite3_result_error(context, "数值溢出", -1);
            return;
        }
        sqlite3_result_double(context, value);
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = result.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes before the local array is freed.
        sqlite3_result_blob(context, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        const QByteArray text = result.toString().toUtf8();
        sqlite3_result_text(context, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    }
}

void registerEngineFunction(sqlite3* handle, const char* name, std::initializer_list<int> argumentCounts,
                            EngineFunction function, Purity purity)
{
    // Deterministic functions let SQLite assume equal arguments give equal results, for example
    // when planning a query.
    const int flags = SQLITE_UTF8 | (purity == Purity::Deterministic ? SQLITE_DETERMINISTIC : 0);
    for (int count : argumentCounts) {
        // The name pointer is also passed as user data, so the name must stay valid while the
        // function is registered; a failure throws after earlier counts have already been
        // registered.
        if (sqlite3_create_function_v2(handle, name, count, flags, const_cast<char*>(name), function, nullptr,
                                       nullptr, nullptr) != SQLITE_OK)
            throwEngineError(handle);
    }
}

QString jetNumberText(double value)
{
    // Whole values below 1e15 print as integers, so 42.0 gives 42; others print 15 significant
    // digits with an uppercase exponent, so 1e20 gives 1E+20.
    if (value == std::trunc(value) && std::abs(value) < 1e15)
        return QString::number(qint64(value));
    QString text = QString::number(value, 'g', 15);
    return text.replace(QLatin1Char('e'), QLatin1Char('E'));
}

QVariant jetNumberResult(double value)
{
    // Whole finite values below 9e15 come back as qint64 so SQLite stores an integer.
    if (std::isfinite(value) && value == std::trunc(value) && std::abs(value) < 9.0e15)
        return QVariant(qint64(value));
    return QVariant(value);
}

} // namespace dorvex::db
