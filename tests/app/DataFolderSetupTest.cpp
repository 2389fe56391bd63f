#include "app/DataFolderSetup.h"
#include "app/DatabaseFiles.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/error/AppError.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dorvex;

namespace {

const QDate Today(2024, 3, 15);
const QStringList DatabaseNames{SystemDatabaseFile, ApplicationDatabaseFile, TemplateDatabaseFile};

QByteArray fileDigest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

qint64 countRows(const QString& file, const QString& table)
{
    db::Connection connection;
    connection.setConnectionString(db::ConnectionString::forJetFile(file, SystemDatabasePassword));
    connection.open();
    auto statement = connection.prepare(QStringLiteral("SELECT COUNT(*) FROM ") + table);
    EXPECT_TRUE(statement->step());
    return statement->integer(0);
}

class DataFolderSetupTest : public ::testing::Test
{
protected:
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    QMap<QString, QByteArray> digests() const
    {
        QMap<QString, QByteArray> result;
        for (const QString& name : DatabaseNames)
            result[name] = fileDigest(path(name));
        return result;
    }
    QStringList folderEntries() const
    {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(DataFolderSetupTest, MakesThreeKeyedDatabasesInAMissingFolder)
{
    const QString folder = path(QStringLiteral("数据/新建"));
    createDataFolder(folder, false, false, Today);

    QStringList names = QDir(folder).entryList(QDir::Files);
    names.sort();
    QStringList expected = DatabaseNames;
    expected.sort();
    EXPECT_EQ(names, expected);
    const QDir data(folder);
    EXPECT_EQ(countRows(data.filePath(SystemDatabaseFile), QStringLiteral("Users")), 3);
    EXPECT_GT(countRows(data.filePath(SystemDatabaseFile), QStringLiteral("DD_SET")), 0);
    EXPECT_EQ(countRows(data.filePath(ApplicationDatabaseFile), QStringLiteral("NM_001")), 0);
    EXPECT_EQ(countRows(data.filePath(TemplateDatabaseFile), QStringLiteral("NM_001")), 0);

    // Keyed: the file does not open as a plain database.
    db::Connection plain;
    plain.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") +
                              data.filePath(TemplateDatabaseFile));
    EXPECT_THROW(
        {
            plain.open();
            plain.prepare(QStringLiteral("SELECT COUNT(*) FROM NM_001"))->step();
        },
        AppError);
}

TEST_F(DataFolderSetupTest, TemplateHasTheApplicationTablesWithTheSameColumns)
{
    createDataFolder(dir.path(), true, false, Today);
    db::Connection application;
    application.setConnectionString(
        db::ConnectionString::forJetFile(path(ApplicationDatabaseFile), SystemDatabasePassword));
    application.open();
    db::Connection base;
    base.setConnectionString(
        db::ConnectionString::forJetFile(path(TemplateDatabaseFile), SystemDatabasePassword));
    base.open();

    ASSERT_EQ(application.tableNames(), base.tableNames());
    for (const QString& table : application.tableNames()) {
        QStringList applicationColumns;
        for (const auto& field : application.fieldDefinitions(table))
            applicationColumns << field.name + QLatin1Char(' ') + field.declaredType;
        QStringList baseColumns;
        for (const auto& field : base.fieldDefinitions(table))
            baseColumns << field.name + QLatin1Char(' ') + field.declaredType;
        EXPECT_EQ(applicationColumns, baseColumns) << table.toStdString();
    }
    EXPECT_GT(countRows(path(ApplicationDatabaseFile), QStringLiteral("NM_001")), 0);
    EXPECT_EQ(countRows(path(TemplateDatabaseFile), QStringLiteral("NM_007")), 0);
}

TEST_F(DataFolderSetupTest, RefusesWithoutForceWhenAnyFileExistsAndTouchesNothing)
{
    createDataFolder(dir.path(), false, false, Today);
    const auto before = digests();
    try {
        createDataFolder(dir.path(), true, false, Today);
        FAIL() << "an existing data folder was overwritten without force";
    } catch (const AppError& error) {
        EXPECT_TRUE(error.message().contains(ApplicationDatabaseFile)) << error.message().toStdString();
    }
    EXPECT_EQ(digests(), before);
    EXPECT_EQ(folderEntries().size(), 3);

    // One file of the three is enough to refuse, and nothing is added beside it.
    QTemporaryDir other;
    QFile lone(QDir(other.path()).filePath(TemplateDatabaseFile));
    ASSERT_TRUE(lone.open(QIODevice::WriteOnly));
    lone.write("keep");
    lone.close();
    EXPECT_THROW(createDataFolder(other.path(), false, false, Today), AppError);
    EXPECT_EQ(QDir(other.path()).entryList(QDir::Files), QStringList{TemplateDatabaseFile});
    EXPECT_EQ(fileDigest(lone.fileName()), QCryptographicHash::hash("keep", QCryptographicHash::Sha256));
}

TEST_F(DataFolderSetupTest, ForceReplacesAllThree)
{
    createDataFolder(dir.path(), false, false, Today);
    const auto before = digests();
    createDataFolder(dir.path(), true, true, Today);

    const auto after = digests();
    for (const QString& name : DatabaseNames)
        EXPECT_NE(after[name], before[name]) << name.toStdString();
    EXPECT_GT(countRows(path(ApplicationDatabaseFile), QStringLiteral("NM_001")), 0);
    EXPECT_EQ(folderEntries().size(), 3);
}

TEST_F(DataFolderSetupTest, FailureRemovesHalfMadeFilesAndKeepsTheOldOnes)
{
    createDataFolder(dir.path(), false, false, Today);
    const auto before = digests();
    // A folder where the last database is to be built makes that step fail after the first two are made.
    ASSERT_TRUE(QDir(dir.path()).mkdir(TemplateDatabaseFile + QStringLiteral(".new")));

    EXPECT_THROW(createDataFolder(dir.path(), true, true, Today), AppError);

    EXPECT_EQ(digests(), before);
    QStringList left = QDir(dir.path()).entryList(QDir::Files);
    left.sort();
    QStringList expected = DatabaseNames;
    expected.sort();
    EXPECT_EQ(left, expected);
}
