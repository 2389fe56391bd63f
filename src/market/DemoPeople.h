#pragma once

#include <QDate>
#include <QRandomGenerator>
#include <QString>

namespace dorvex::market {

// A made-up trader for the demo data: name, sex, age and an identity-card number that agree
// with each other (birth date and check digit), an address and a telephone number.
struct DemoPerson
{
    QString name;
    QString sex;
    int age = 0;
    QString idNumber;
    QString address;
    QString phone;
};

DemoPerson makeDemoPerson(QRandomGenerator& random, const QDate& today);

// The 18th character of a mainland identity-card number from its first 17 digits.
QChar idNumberCheckDigit(const QString& first17Digits);

} // namespace dorvex::market
