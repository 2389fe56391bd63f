/*
 * Replaces each "0" in a picture with the count's decimal digits; a picture with two zeros writes
 * the count twice.
 */
#include "reports/CountPicture.h"

namespace dorvex::reports {

QString countPicture(const QString& picture, qsizetype count)
{
    const QString digits = QString::number(count);
    QString text;
    for (const QChar c : picture)
        text += c == QLatin1Char('0') ? digits : QString(c);
    return text;
}

} // namespace dorvex::reports
