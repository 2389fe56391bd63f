#pragma once

#include "platform/db/JetDateTime.h"

#include <sqlite3.h>

#include <QVariant>
#include <initializer_list>
#include <optional>

namespace dorvex::db {

// The arguments of one call of a Jet function, read the way Jet converts them.
// Every conversion that fails throws AppError naming the function, which the call turns into
// an engine error: the statement fails with that text.
class JetArguments
{
public:
    JetArguments(const char* function, int count, sqlite3_value** values)
        : function_(function), count_(count), values_(values)
    {
    }

    int count() const { return count_; }
    bool isNull(int index) const;
    bool anyNull() const;
    // The value as stored: qint64, double, QString, QByteArray or null.
    QVariant value(int index) const;
    // Text of any value; numbers as CStr writes them.
    QString text(int index) const;
    // A number, from a number or from text that reads as one.
    double number(int index) const;
    // A whole number, rounded half to even as Jet rounds conversions.
    qint64 wholeNumber(int index) const;
    // A date: null and blank text give nothing; text must read as a date, a number is a Jet
    // date number.
    std::optional<JetDateTime> dateTime(int index) const;
    // Jet's truth: null is false, numbers are true when not zero.
    bool truth(int index) const;

    [[noreturn]] void fail(const QString& reason) const;

private:
    const char* function_;
    int count_;
    sqlite3_value** values_;
};

using JetFunction = QVariant (*)(const JetArguments&);

enum class Purity { Deterministic, Volatile };

using EngineFunction = void (*)(sqlite3_context*, int, sqlite3_value**);

// Sets the result of a call: null, qint64/int/bool, double, QString or QByteArray.
void setJetResult(sqlite3_context* context, const QVariant& result);

// Runs one Jet function: C++ errors never cross the engine, they become its error text.
template <JetFunction F>
void callJetFunction(sqlite3_context* context, int count, sqlite3_value** values)
{
    const auto* name = static_cast<const char*>(sqlite3_user_data(context));
    try {
        setJetResult(context, F(JetArguments(name, count, values)));
    } catch (const std::exception& error) {
        sqlite3_result_error(context, error.what(), -1);
    }
}

// Registers function `name` (a literal: it lives as long as the session) for each argument count.
void registerEngineFunction(sqlite3* handle, const char* name, std::initializer_list<int> argumentCounts,
                            EngineFunction function, Purity purity);

template <JetFunction F>
void registerJetFunction(sqlite3* handle, const char* name, std::initializer_list<int> argumentCounts,
                         Purity purity = Purity::Deterministic)
{
    registerEngineFunction(handle, name, argumentCounts, &callJetFunction<F>, purity);
}

// A number as CStr writes it: 5, 2.5, 0.1, 1E+20.
QString jetNumberText(double value);
// A whole-valued double that fits is returned as an integer, so it shows without ".0".
QVariant jetNumberResult(double value);

void registerJetDateFunctions(sqlite3* handle);
void registerJetTextFunctions(sqlite3* handle);
void registerJetNumberFunctions(sqlite3* handle);
void registerJetLogicFunctions(sqlite3* handle);
void registerJetFormatFunction(sqlite3* handle);

} // namespace dorvex::db
