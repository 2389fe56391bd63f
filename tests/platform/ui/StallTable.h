/*
 * Fixture for data-aware control tests. It creates a password-protected database file in a
 * temporary folder, builds a Stall table and an Area table, and fills five stalls and three areas.
 * It then opens a TableCursor on Stall and binds a DataSource to it. Members are destroyed in
 * reverse order, so the source goes before the cursor, the cursor before the connection, and the
 * connection before the folder is removed. stored() reads a value through the connection with its
 * own query, so tests can see what was actually saved.
 */
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DataSource.h"
#include "platform/db/DatabaseFile.h"
#include "platform/db/TableCursor.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// A small stall table in a fresh encrypted database, open on a table cursor with a data
// source, for the data-aware controls.
struct StallTable
{
    QTemporaryDir dir;
    dorvex::db::Connection connection;
    dorvex::db::TableCursor stalls;
    dorvex::db::DataSource source;

    StallTable()
    {
        const QString file = dir.filePath(QStringLiteral("Varnolt.MDB"));
        // The file is created with the same password that the connection string uses to open it.
        dorvex::db::createDatabaseFile(file, QStringLiteral("pelorintavk"));
        connection.setConnectionString(
            dorvex::db::ConnectionString::forJetFile(file, QStringLiteral("pelorintavk")));
        connection.open();
        connection.execute(
            QStringLiteral("CREATE TABLE Stall (TWBH VARCHAR(10), YZXM VARCHAR(20), SSGQ VARCHAR(4), "
                           "MJ FLOAT, ZJ MONEY, SFZY YESNO, BZ TEXT)"));
        connection.execute(QStringLiteral("CREATE TABLE Area (GQBM VARCHAR(4), GQMC VARCHAR(20))"));
        // A2's owner has an apostrophe. B2 holds nulls for owner, area, size and rent. SFZY is
        // given as 1 or 0.
        const QList<QVariantList> rows = {
            {"A1", QStringLiteral("张三"), "01", 12.5, 1300, 1, QStringLiteral("东门")},
            {"A2", "O'Brien", "01", 8.0, 250.5, 0, QVariant()},
            {"B1", QStringLiteral("李四"), "02", 20.0, 500, 1, QVariant()},
            {"B2", QVariant(), "02", QVariant(), QVariant(), 0, QVariant()},
            {"C1", QStringLiteral("王五"), "03", 15.25, 120.75, 1, QVariant()},
        };
        for (const QVariantList& row : rows)
            connection.execute(QStringLiteral("INSERT INTO Stall VALUES (?,?,?,?,?,?,?)"), row);
        for (const auto& area :
             {QVariantList{"01", QStringLiteral("东区")}, QVariantList{"02", QStringLiteral("西区")},
              QVariantList{"03", QStringLiteral("南区")}})
            connection.execute(QStringLiteral("INSERT INTO Area VALUES (?,?)"), area);
        // The cursor is opened only after the rows are inserted, so it sees all five stalls.
        stalls.setConnection(&connection);
        stalls.setTableName(QStringLiteral("Stall"));
        stalls.open();
        source.setDataSet(&stalls);
    }

    // A value as the database holds it now.
    QVariant stored(const QString& field, const QString& stall)
    {
        // The field name is spliced into the SQL text, while the stall number is bound as a
        // parameter.
        auto statement = connection.prepare(QStringLiteral("SELECT %1 FROM Stall WHERE TWBH = ?").arg(field));
        statement->bind(1, stall);
        // Returns an invalid QVariant when no stall with that number exists.
        return statement->step() ? statement->value(0) : QVariant();
    }
};
