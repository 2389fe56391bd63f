#pragma once

#include "dictionary/CatalogueRules.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/QueryCursor.h"
#include "platform/db/TableCursor.h"

namespace dorvex {

// The data module: the connections and the data sets that windows share, created once
// at start-up and living until the program ends. Every connection is closed at creation.
//
// The shared data sets belong to whichever modal window is active: close one, set its
// connection, then its table name or SQL text, and only then open or execute it.
class TDataModules
{
public:
    TDataModules();
    ~TDataModules();
    TDataModules(const TDataModules&) = delete;
    TDataModules& operator=(const TDataModules&) = delete;

    // Declared before the data sets, so that these outlive them.
    db::Connection SysADOConnection;  // the system database
    db::Connection UserADOConnection; // the application database
    db::Connection TJADOConnection;   // the new database of the last data extraction

    db::TableCursor SysAdoTable;  // on SysADOConnection: the user table during login
    db::TableCursor UserADOTable; // filtering on, no connection until a user sets one
    db::QueryCursor UserADOQuery; // ad-hoc queries and commands on either connection
    db::TableCursor TJADOTable;   // on TJADOConnection: the extraction's target tables

    // The catalogue on SysADOConnection, each table in the order of its identifier (items then by
    // number). Moving one moves it for every window. The item cursors show the items of their
    // set's current row.
    db::TableCursor DD_SET;   // data sets
    db::TableCursor DD_FLD;   // their items
    db::TableCursor RPT_SET;  // reports
    db::TableCursor RPT_FLD;  // their columns
    db::TableCursor BILL_SET; // printed bills
    db::TableCursor BILL_FLD; // their items
    db::DataSource Source_DD_SET;
    db::DataSource Source_DD_FLD;
    db::DataSource Source_Rpt_Set;
    db::DataSource Source_Rpt_Fld;
    db::DataSource SOURCE_BILL_SET;
    db::DataSource SOURCE_BILL_FLD;

    // The rules on the catalogue cursors, holding the identifier remembered when an edit of a set,
    // report or bill began. Declared after the cursors they act on.
    CatalogueRules Rules;
};

// The one data module of the process; throws AppError when none exists.
TDataModules& DataModules();

} // namespace dorvex
