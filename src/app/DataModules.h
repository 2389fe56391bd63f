#pragma once

#include "platform/db/Connection.h"
#include "platform/db/QueryCursor.h"
#include "platform/db/TableCursor.h"

namespace dorvex {

// The data module: the connections and the data sets that windows share, created once
// at start-up and living until the program ends. Every connection is closed at creation.
// The catalogue cursors and their rules join this module as a part of their own.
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
};

// The one data module of the process; throws AppError when none exists.
TDataModules& DataModules();

} // namespace dorvex
