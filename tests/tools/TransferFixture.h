/*
 * Builds two temporary database files for transfer tests: a password-protected Jet file holding
 * 档案, filled with SourceRows generated rows, and a SQLite file holding an empty 目标. The
 * constructor creates each file and runs its table DDL through make. It then fills the source with
 * a single BulkWriter set to BulkFailure::RollBackAll, finished once after all rows are posted.
 * setSource opens its own connection for each call, so a test can change one cell before running a
 * transfer. The folder, and with it both files, is removed when the object is destroyed.
 */
#pragma once

#include "platform/db/BulkWriter.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DatabaseFile.h"
#include "platform/text/Currency.h"

#include <QDate>
#include <QTemporaryDir>

// A source database keyed with a password holding 档案 (200 rows: ID, NAME, AMOUNT, DAY, NOTE)
// and a plain SQLite target holding an empty 目标 with a shorter name column.
class TransferDatabases
{
public:
    static constexpr int SourceRows = 200;
    inline static const QString Password = QStringLiteral("pelorintavk");

    TransferDatabases()
    {
        using dorvex::db::ConnectionString;
        // Both paths are built from the temporary folder, which is constructed before the
        // constructor body runs because it is a member.
        source = folder.filePath(QStringLiteral("来源.mdb"));
        target = folder.filePath(QStringLiteral("target.db"));
        sourceString = ConnectionString::forJetFile(source, Password);
        targetString = QStringLiteral("Provider=SQLite;Data Source=") + target;
        // The target's NAME holds 6 characters against the source's 10, and the target has REMARK
        // where the source has NOTE and SMALL.
        make(source, Password, sourceString,
             QStringLiteral("CREATE TABLE 档案 (ID INTEGER PRIMARY KEY, NAME VARCHAR(10), AMOUNT MONEY, "
                            "DAY DATE, NOTE TEXT, SMALL SMALLINT)"));
        make(target, QString(), targetString,
             QStringLiteral("CREATE TABLE 目标 (ID INTEGER, NAME VARCHAR(6), AMOUNT MONEY, DAY DATE, "
                            "REMARK VARCHAR(20))"));
        dorvex::db::Connection connection;
        connection.setConnectionString(sourceString);
        connection.open();
        dorvex::db::BulkWriter writer(connection, QStringLiteral("档案"),
                                      {"ID", "NAME", "AMOUNT", "DAY", "NOTE", "SMALL"},
                                      dorvex::db::BulkFailure::RollBackAll);
        // Row i gets ID i, the name 名 followed by i, i*15000 currency units, 2005-03-01 plus i
        // days, a null NOTE and SMALL i % 7. For example, row 1 is dated 2005-03-02 and row 7 has
        // SMALL 0.
        for (int i = 1; i <= SourceRows; ++i)
            writer.post({i, QStringLiteral("名%1").arg(i), QVariant::fromValue(dorvex::Currency::fromUnits(i * 15000)),
                         QDate(2005, 3, 1).addDays(i), QVariant(), i % 7});
        writer.finish();
    }

    // Puts a value into one source row.
    void setSource(int id, const QString& column, const QVariant& value) const
    {
        dorvex::db::Connection connection;
        connection.setConnectionString(sourceString);
        connection.open();
        // The column name is pasted into the SQL text, while the value and the ID are bound as
        // parameters.
        connection.execute(QStringLiteral("UPDATE 档案 SET %1=? WHERE ID=?").arg(column), {value, id});
    }

    QTemporaryDir folder;
    QString source;
    QString target;
    QString sourceString;
    QString targetString;

private:
    static void make(const QString& file, const QString& password, const QString& text, const QString& ddl)
    {
        // The file is created with its password before a connection opens it, since the connection
        // string already carries that password.
        dorvex::db::createDatabaseFile(file, password);
        dorvex::db::Connection connection;
        connection.setConnectionString(text);
        connection.open();
        connection.execute(ddl);
    }
};
