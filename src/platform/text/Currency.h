#pragma once

#include <QString>
#include <QtGlobal>
#include <compare>
#include <optional>

namespace dorvex {

// Money as a whole number of ten-thousandths, like the currency type of the original
// database engine. Amounts are computed here, never in double; every rounding is half
// away from zero. Results outside the range throw AppError.
class Currency
{
public:
    constexpr Currency() = default;

    static constexpr Currency fromUnits(qint64 tenThousandths) { return Currency(tenThousandths); }
    // Rounded half away from zero to 4 places, from the double's shortest written form.
    static Currency fromDouble(double value);
    // Plain decimal text: optional sign, digits, up to 4 decimals (more only when they are zeros).
    // Blanks around it are allowed; anything else gives nothing.
    static std::optional<Currency> parse(const QString& text);

    constexpr qint64 units() const { return units_; }
    double toDouble() const;
    // Rounded half away from zero to the given number of decimals (0 to 4; more pads with zeros).
    QString toString(int decimals = 2) const;

    Currency operator+(Currency other) const;
    Currency operator-(Currency other) const;
    Currency operator-() const;
    Currency& operator+=(Currency other) { return *this = *this + other; }
    Currency& operator-=(Currency other) { return *this = *this - other; }
    Currency operator*(qint64 factor) const;
    // value × factor rounded half away from zero at 4 places, computed exactly.
    Currency multiplied(double factor) const;
    Currency multiplied(Currency factor) const;

    constexpr auto operator<=>(const Currency&) const = default;

private:
    constexpr explicit Currency(qint64 units) : units_(units) {}

    qint64 units_ = 0;
};

inline Currency operator*(qint64 factor, Currency value)
{
    return value * factor;
}

} // namespace dorvex
