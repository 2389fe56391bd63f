#pragma once

#include <QString>

namespace dorvex::db {

// What the text of a query says about editing its result.
struct SelectAnalysis
{
    bool isSelect = false;
    // The one table of the FROM clause, when the result can come from it alone.
    QString baseTable;
    // How the select list names that table: its alias, or the bracketed table name.
    QString qualifier;
    // Why the text alone shows the result is read-only (grouping, several tables, ...).
    QString readOnlyReason;
    // The FROM list as written, for messages.
    QString fromText;
    // Where "qualifier.rowid, " goes to read the rowid; -1 when it cannot.
    qsizetype rowidInsertAt = -1;
};

SelectAnalysis analyzeSelect(const QString& sql);

// The query with the base table's rowid as its first column; empty when it cannot have one.
QString selectWithRowid(const QString& sql, const SelectAnalysis& analysis);

} // namespace dorvex::db
