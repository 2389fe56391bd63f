#pragma once

#include <QString>
#include <QStringList>

namespace dorvex {

class TDataModules;

namespace reports {

// What the report manager does to the report catalogue (RPT_SET with its columns in RPT_FLD),
// on the data module's catalogue cursors.

// Copies the current report and all its columns, positions included, under the typed identifier
// in capitals. An empty identifier, or one that a report has already, is refused with a message. Both inserts
// run in one transaction, so a failure leaves no report without columns and the cursors as they were.
// Afterwards the catalogue is read again and the copy is current. Returns the new identifier.
QString CopyReport(TDataModules& modules, const QString& typedIdentifier);

// Opens the shared query on the application database with the current report's SELECT语句,
// exactly as stored (no macros, one statement), so that its fields can be chosen.
void OpenReportQuery(TDataModules& modules);

// Appends a column of the current report for each field of the open shared query named in
// `fields`, in that order: identifier and heading are the field's name, the width 50, aligned
// right when the query shows the field right-aligned (numbers), else left. Each row is saved.
void AppendReportColumns(TDataModules& modules, const QStringList& fields);

// The paper types of PAPER in table order, read through the shared table cursor, which is left
// closed.
QStringList PaperTypes(TDataModules& modules);

} // namespace reports
} // namespace dorvex
