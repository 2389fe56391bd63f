#pragma once

#include <QString>

namespace dorvex {

namespace db {
class Connection;
class DataSet;
class TableCursor;
} // namespace db

// The catalogue routines that the rest of the system calls. They act on the data module's
// catalogue cursors, so the row they make current is current for every window.

// Make the DD_SET row of the identifier (exact text) current, and with it its items in DD_FLD.
// An identifier the catalogue does not hold throws AppError naming it; the cursor stays put.
bool FindDataSet(const QString& identifier);
// The same for RPT_SET and BILL_SET.
bool FindReport(const QString& identifier);
bool FindBill(const QString& identifier);

// Opens the data set of the catalogue on `cursor`: the table named by the identifier on
// `connection`, sorted by the set's key items when useKeyOrder is set (unsorted when it lists
// none), with the catalogue's captions and no filter. An identifier missing from the catalogue throws before
// the cursor is touched; database errors (a missing table) reach the caller.
void OpenDataSet(db::Connection& connection, db::TableCursor& cursor, const QString& identifier,
                 bool useKeyOrder);

// Dresses the fields of an open data set from the items of the identifier's set: each listed
// field takes the item's name as caption and is hidden when the item is explicitly not browsable.
// Unlisted fields and items without a field are left alone; an unknown identifier changes nothing.
void ApplyItemCaptions(db::DataSet& dataSet, const QString& identifier);

// Opens the six catalogue cursors, items before their sets: DD_FLD, DD_SET, RPT_FLD, RPT_SET,
// BILL_FLD, BILL_SET.
void OpenCatalogueTables();

} // namespace dorvex
