// The bench data: a file of 1,000,000 stall-like rows (SQLCipher), made once in the temp folder
// and kept for later runs.
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DatabaseFile.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace dorvex::bench {

using db::Connection;
using db::ConnectionString;

// Changing this count both renames benchFile and makes makeFileOnce rebuild an existing file,
// whose row count then no longer matches.
constexpr int RowCount = 1'000'000;
constexpr char Password[] = "pelorintavk";
// Ten columns, in the order the INSERT in makeFileOnce binds them. The transfer bench also uses
// this statement to make its matching empty targets.
constexpr char StallTableSql[] =
    "CREATE TABLE Stall (TWBH VARCHAR(10), TWXH VARCHAR(12), SSGQ VARCHAR(4), YZXM VARCHAR(20), "
    "HYBM VARCHAR(4), TWLX VARCHAR(10), MJ FLOAT, ZQ INTEGER, QSRQ DATE, BZ VARCHAR(40))";

inline QString benchFolder()
{
    return QDir(QDir::tempPath()).filePath(QStringLiteral("dorvex-bench"));
}

inline QString benchFile()
{
    return QDir(benchFolder()).filePath(QStringLiteral("stalls-%1.mdb").arg(RowCount));
}

// Every bench file is opened with the same Password through a Jet-file connection string.
inline void openOn(Connection& connection, const QString& file)
{
    connection.setConnectionString(ConnectionString::forJetFile(file, QString::fromLatin1(Password)));
    connection.open();
}

// Reuses an existing file only if its Stall table holds exactly RowCount rows. Any other count, or
// no result row, closes and deletes the file and builds it anew.
inline void makeFileOnce(const QString& file)
{
    if (QFileInfo::exists(file)) {
        Connection connection;
        openOn(connection, file);
        auto count = connection.prepare(QStringLiteral("SELECT COUNT(*) FROM Stall"));
        if (count->step() && count->integer(0) == RowCount)
            return;
        // Closed before the removal, so the file is not deleted while this connection still holds
        // it.
        connection.close();
        QFile::remove(file);
    }
    QDir().mkpath(QFileInfo(file).path());
    std::fprintf(stderr, "making %s ...\n", qPrintable(file));
    db::createDatabaseFile(file, QString::fromLatin1(Password));
    Connection connection;
    openOn(connection, file);
    connection.execute(QString::fromLatin1(StallTableSql));
    const QStringList surnames = {"张", "王", "李", "赵", "刘", "陈", "杨", "黄", "周", "吴"};
    const QStringList given = {"伟", "芳", "娜", "敏", "静", "强", "磊", "洋", "艳", "军", "杰", "涛"};
    const QStringList kinds = {"固定摊位", "临时摊位", "门面", "柜台"};
    const QStringList remarks = {"", "", "按时缴费", "Tel 13800000000", "东门入口旁", "需续租"};
    // All million inserts share one transaction and one prepared statement, which is reset after
    // each step for the next row's binds.
    db::Transaction transaction(connection);
    auto insert = connection.prepare(QStringLiteral("INSERT INTO Stall VALUES (?,?,?,?,?,?,?,?,?,?)"));
    for (int i = 0; i < RowCount; ++i) {
        // Row i lands in area A..H by i % 8, block i / 8000 and number i / 8 % 1000. For example,
        // i = 8009 gives TWBH B1-1 and TWXH B001-001. Since (i / 8, i % 8) fixes i, no two rows
        // share a TWBH.
        const QChar area = QLatin1Char(char('A' + i % 8));
        const int number = i / 8 % 1000;
        const int block = i / 8000;
        // The surname cycles by i % 10 and the given name by i / 10 % 12. Every third row gets a
        // second given character, from i / 7 % 12.
        QString name = surnames[i % surnames.size()] + given[i / 10 % given.size()];
        if (i % 3 == 0)
            name += given[i / 7 % given.size()];
        // The other columns cycle too: SSGQ 01..12, HYBM 000..036, MJ from 8.0 to 17.75 in steps
        // of 0.25, ZQ 12, 24 or 36, and QSRQ over 1,500 days from 2004-01-01.
        const QVariantList values = {
            QStringLiteral("%1%2-%3").arg(area).arg(block).arg(number),
            QStringLiteral("%1%2-%3")
                .arg(area)
                .arg(block, 3, 10, QLatin1Char('0'))
                .arg(number, 3, 10, QLatin1Char('0')),
            QStringLiteral("%1").arg(i % 12 + 1, 2, 10, QLatin1Char('0')),
            name,
            QStringLiteral("%1").arg(i % 37, 3, 10, QLatin1Char('0')),
            kinds[i % kinds.size()],
            8.0 + (i % 40) * 0.25,
            qint64(12 * (1 + i % 3)),
            QDate(2004, 1, 1).addDays(i % 1500),
            remarks[i % remarks.size()],
        };
        // Parameters are 1-based, hence column + 1.
        for (int column = 0; column < values.size(); ++column)
            insert->bind(column + 1, values[column]);
        insert->step();
        insert->reset();
    }
    transaction.commit();
}

} // namespace dorvex::bench
