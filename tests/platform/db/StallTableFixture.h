#pragma once

#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DataSet.h"
#include "platform/db/DatabaseFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// A fresh encrypted database file with a small stall table, for data set tests.
class StallTableFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString file = dir.filePath("Varnolt.MDB");
        dorvex::db::createDatabaseFile(file, "pelorintavk");
        connection.setConnectionString(dorvex::db::ConnectionString::forJetFile(file, "pelorintavk"));
        connection.open();
        connection.execute("CREATE TABLE Stall (TWBH VARCHAR(10), YZXM VARCHAR(20), SSGQ VARCHAR(4), "
                           "MJ FLOAT, ZJ MONEY, QSRQ DATE, SFZY YESNO, XH INTEGER)");
        const QList<QVariantList> rows = {
            {"A1", "张三", "01", 12.5, 300, "2005-03-08", 1, 3},
            {"A2", "O'Brien", "01", 8.0, 250.5, "2005-04-01", 0, 1},
            {"B1", "李四", "02", 20.0, 500, "2006-01-15", 1, 2},
            {"B2", QVariant(), "02", QVariant(), QVariant(), QVariant(), 0, 5},
            {"C1", "obrien", "03", 15.25, 120.75, "2004-12-31", 1, 4},
        };
        for (const QVariantList& row : rows)
            connection.execute("INSERT INTO Stall VALUES (?,?,?,?,?,?,?,?)", row);
    }

    // The first column of a one-row query.
    QVariant scalar(const QString& sql, const QVariantList& params = {})
    {
        auto statement = connection.prepare(sql);
        for (int i = 0; i < params.size(); ++i)
            statement->bind(i + 1, params[i]);
        return statement->step() ? statement->value(0) : QVariant();
    }

    // The values of one field over the visible rows, first to last; the cursor ends on the last.
    static QStringList column(dorvex::db::DataSet& dataSet, const QString& field)
    {
        QStringList values;
        for (dataSet.first(); !dataSet.eof(); dataSet.next())
            values << dataSet.fieldByName(field)->asString();
        return values;
    }

    QTemporaryDir dir;
    dorvex::db::Connection connection;
};
