#pragma once

#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/QueryCursor.h"
#include "platform/db/TableCursor.h"

#include <memory>
#include <vector>

namespace dorvex {

// Rules that a folder built on the data module attaches to its cursors at start-up (the
// catalogue's rules): the module knows them only as something to keep and to free.
class AttachedRules
{
public:
    virtual ~AttachedRules() = default;
};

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

    // The catalogue on SysADOConnection, set up with its rules by the catalogue when it attaches
    // them: each table in the order of its identifier (items then by number). Moving one moves
    // it for every window. The item cursors show the items of their set's current row.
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

    // Keeps rules acting on the cursors until the module ends; they are freed before the cursors.
    void attach(std::unique_ptr<AttachedRules> rules);
    // The attached rules of the type, nullptr when none are attached.
    template <typename Rules>
    Rules* attached() const
    {
        for (const auto& rules : attached_)
            if (auto* found = dynamic_cast<Rules*>(rules.get()))
                return found;
        return nullptr;
    }

private:
    std::vector<std::unique_ptr<AttachedRules>> attached_; // after the cursors, so freed first
};

// The one data module of the process; throws AppError when none exists.
TDataModules& DataModules();

} // namespace dorvex
