#pragma once

#include <QDate>
#include <QString>

namespace dorvex::db {

// Every value spliced into SQL or a filter goes through these.
// quoted("O'Brien") == "'O''Brien'"
QString quoted(const QString& value);
// The Jet date literal "#2005/03/08#" (the dialect layer turns it into '2005-03-08').
QString jetDateLiteral(const QDate& date);

} // namespace dorvex::db
