/*
 * Tests building and replacing the three encrypted databases of a data folder. createDataFolder
 * makes the system, application and template databases and refuses without force when any of them
 * exists. With force, it builds new files beside the old ones and swaps them in, while a marker
 * file lists the old databases so recoverInterruptedReplacement can put them back after a crash;
 * createDataFolder runs that recovery first. Both refuse while another holder has an exclusive
 * flock on the folder, and DatabaseReplacement lets callers supply their own new files.
 */
#include "app/DataFolderSetup.h"
#include "app/DatabaseFiles.h"
#include "support/TestDataFolders.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/error/AppError.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

using namespace dorvex;

namespace {

// Fixed date for the demo filler, so its data does not depend on the day the tests run.
const QDate Today(2024, 3, 15);
// The three files of every folder these tests build.
const QStringList DatabaseNames{SystemDatabaseFile, ApplicationDatabaseFile, TemplateDatabaseFile};

QByteArray fileDigest(const QString& path)
{
    QFile file(path);
    // A missing file gives an empty digest, which differs from the digest of any file that had
    // content.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Opens the file with the system password through a Jet connection string and returns the table's
// row count.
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
    // Keyed by the three database names; an absent file appears with an empty digest.
    QMap<QString, QByteArray> digests() const
    {
        QMap<QString, QByteArray> result;
        for (const QString& name : DatabaseNames)
            result[name] = fileDigest(path(name));
        return result;
    }
    // Lists files and folders alike, so a leftover .new folder or stray file would change the
    // count.
    QStringList folderEntries() const
    {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }
    void put(const QString& name, const QByteArray& content) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Every file of the folder with its content.
    QMap<QString, QByteArray> files() const
    {
        QMap<QString, QByteArray> result;
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files)) {
            QFile file(path(name));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            result[name] = file.readAll();
        }
        return result;
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(DataFolderSetupTest, MakesThreeKeyedDatabasesInAMissingFolder)
{
    const QString folder = path(QStringLiteral("数据/新建"));
    // The nested folder does not exist yet and is created by the call. With no filler, the
    // application and template databases get no rows.
    createDataFolder(folder, false);

    QStringList names = QDir(folder).entryList(QDir::Files);
    names.sort();
    QStringList expected = DatabaseNames;
    expected.sort();
    EXPECT_EQ(names, expected);
    const QDir data(folder);
    // The system database comes with three users.
    EXPECT_EQ(countRows(data.filePath(SystemDatabaseFile), QStringLiteral("Users")), 3);
    EXPECT_GT(countRows(data.filePath(SystemDatabaseFile), QStringLiteral("DD_SET")), 0);
    EXPECT_EQ(countRows(data.filePath(ApplicationDatabaseFile), QStringLiteral("NM_001")), 0);
    EXPECT_EQ(countRows(data.filePath(TemplateDatabaseFile), QStringLiteral("NM_001")), 0);

    // Keyed: the file does not open as a plain database.
    db::Connection plain;
    // The connection string has no password, so the keyed file must fail either at open or at the
    // first query; the braces bring both inside EXPECT_THROW.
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
    // Only the application database is filled by the demo filler; the template stays empty.
    createDataFolder(dir.path(), false, test::marketDemo(Today));
    db::Connection application;
    application.setConnectionString(
        db::ConnectionString::forJetFile(path(ApplicationDatabaseFile), SystemDatabasePassword));
    application.open();
    db::Connection base;
    base.setConnectionString(
        db::ConnectionString::forJetFile(path(TemplateDatabaseFile), SystemDatabasePassword));
    base.open();

    // Both databases must have the same table list and, per table, the same column names and
    // declared types in the same order.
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
    createDataFolder(dir.path(), false);
    const auto before = digests();
    try {
        // All three files from the earlier call exist; the error must name at least the
        // application database.
        createDataFolder(dir.path(), false, test::marketDemo(Today));
        FAIL() << "an existing data folder was overwritten without force";
    } catch (const AppError& error) {
        EXPECT_TRUE(error.message().contains(ApplicationDatabaseFile)) << error.message().toStdString();
    }
    EXPECT_EQ(digests(), before);
    // The refused call left no extra file or folder.
    EXPECT_EQ(folderEntries().size(), 3);

    // One file of the three is enough to refuse, and nothing is added beside it.
    QTemporaryDir other;
    QFile lone(QDir(other.path()).filePath(TemplateDatabaseFile));
    ASSERT_TRUE(lone.open(QIODevice::WriteOnly));
    lone.write("keep");
    lone.close();
    // The lone file holds four bytes of text, not a database; its name alone is enough to refuse.
    EXPECT_THROW(createDataFolder(other.path(), false), AppError);
    EXPECT_EQ(QDir(other.path()).entryList(QDir::Files), QStringList{TemplateDatabaseFile});
    EXPECT_EQ(fileDigest(lone.fileName()), QCryptographicHash::hash("keep", QCryptographicHash::Sha256));
}

TEST_F(DataFolderSetupTest, ForceReplacesAllThree)
{
    createDataFolder(dir.path(), false);
    const auto before = digests();
    createDataFolder(dir.path(), true, test::marketDemo(Today));

    const auto after = digests();
    // Every file must change, showing all three were rebuilt.
    for (const QString& name : DatabaseNames)
        EXPECT_NE(after[name], before[name]) << name.toStdString();
    EXPECT_GT(countRows(path(ApplicationDatabaseFile), QStringLiteral("NM_001")), 0);
    // Nothing of the swap is left: no .new, .replaced or marker entries.
    EXPECT_EQ(folderEntries().size(), 3);
}

TEST_F(DataFolderSetupTest, FailureRemovesHalfMadeFilesAndKeepsTheOldOnes)
{
    createDataFolder(dir.path(), false);
    const auto before = digests();
    // A folder where the last database is to be built makes that step fail after the first two are made.
    ASSERT_TRUE(QDir(dir.path()).mkdir(TemplateDatabaseFile + QStringLiteral(".new")));

    // The folder sits where the template's new file must be made, so that build fails after the
    // other two new files exist.
    EXPECT_THROW(createDataFolder(dir.path(), true, test::marketDemo(Today)), AppError);

    // The old databases are byte for byte as before, and no half-made file remains.
    EXPECT_EQ(digests(), before);
    QStringList left = QDir(dir.path()).entryList(QDir::Files);
    left.sort();
    QStringList expected = DatabaseNames;
    expected.sort();
    EXPECT_EQ(left, expected);
}

TEST_F(DataFolderSetupTest, ARenameThatFailsWhileSwappingPutsTheOldDatabasesBack)
{
    // The demo filler runs while the new databases are built: it puts a folder with a file in it
    // where one of the renames must go, which fails that rename after the others have been done.
    struct Case
    {
        const char* name;
        QString obstacle;
        QStringList oldDatabases;
    } cases[] = {
        {"moving the last old one aside", TemplateDatabaseFile + QStringLiteral(".replaced"), DatabaseNames},
        {"bringing the last new one in, with two old ones in the folder", TemplateDatabaseFile,
         {SystemDatabaseFile, ApplicationDatabaseFile}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QDir data(folder.path());
        createDataFolder(folder.path(), false);
        // Removes the databases this case does not start with.
        for (const QString& name : DatabaseNames) {
            if (!c.oldDatabases.contains(name)) {
                ASSERT_TRUE(QFile::remove(data.filePath(name)));
            }
        }
        QMap<QString, QByteArray> before;
        for (const QString& name : c.oldDatabases)
            before[name] = fileDigest(data.filePath(name));
        // In the first case the obstacle sits at the .replaced name the old template moves to,
        // after the other old ones have moved aside. In the second it sits at the template's own
        // name, which the new template must take while only two old databases exist.
        const QString obstacle = data.filePath(c.obstacle);

        try {
            // The filler runs while the new databases are built, so the obstacle appears only
            // after any checks made before building. A rename cannot replace a non-empty folder.
            createDataFolder(folder.path(), true, [&obstacle](db::Connection&) {
                ASSERT_TRUE(QDir().mkpath(obstacle + QStringLiteral("/inside")));
            });
            ADD_FAILURE() << "the swap did not fail";
        } catch (const AppError& error) {
            // The message must say the old database files were put back.
            EXPECT_TRUE(error.message().contains(QStringLiteral("原来的数据库文件已经恢复")))
                << error.message().toStdString();
        }

        QStringList left = data.entryList(QDir::Files);
        left.sort();
        QStringList expected = c.oldDatabases;
        expected.sort();
        EXPECT_EQ(left, expected);
        for (const QString& name : c.oldDatabases)
            EXPECT_EQ(fileDigest(data.filePath(name)), before[name]) << name.toStdString();
        // The system database is among the old ones in both cases and must still open with its
        // three users.
        EXPECT_EQ(countRows(data.filePath(SystemDatabaseFile), QStringLiteral("Users")), 3);
    }
}

TEST_F(DataFolderSetupTest, AnInterruptedReplacementFoundOnDiskIsPutBackToTheOldDatabases)
{
    // The folder as a crash leaves it at each point of the swap: "old"/"new" stand for the
    // databases, the marker lists the old ones.
    const QString sys = SystemDatabaseFile, app = ApplicationDatabaseFile, base = TemplateDatabaseFile;
    // Suffixes of the swap: .replaced for an old database moved aside, .new for a new one not yet
    // brought in.
    const QString replaced = QStringLiteral(".replaced"), fresh = QStringLiteral(".new");
    struct Case
    {
        const char* name;
        QStringList oldDatabases;
        QMap<QString, QByteArray> files;
    } cases[] = {
        {"marker written, nothing moved", DatabaseNames,
         {{sys, "old"}, {app, "old"}, {base, "old"}, {sys + fresh, "new"}, {app + fresh, "new"}, {base + fresh, "new"}}},
        {"one old database moved aside, with its journal", DatabaseNames,
         {{sys + replaced, "old"}, {sys + replaced + QStringLiteral("-journal"), "journal"}, {app, "old"},
          {base, "old"}, {sys + fresh, "new"}, {app + fresh, "new"}, {base + fresh, "new"}}},
        {"one new database brought in", DatabaseNames,
         {{sys + replaced, "old"}, {app + replaced, "old"}, {base + replaced, "old"}, {sys, "new"},
          {app + fresh, "new"}, {base + fresh, "new"}}},
        {"all brought in, marker still there", DatabaseNames,
         {{sys + replaced, "old"}, {app + replaced, "old"}, {base + replaced, "old"}, {sys, "new"}, {app, "new"},
          {base, "new"}}},
        {"putting back cut short between a database and its journal", DatabaseNames,
         {{sys, "old"}, {sys + replaced + QStringLiteral("-journal"), "journal"}, {app, "new"},
          {app + replaced, "old"}, {base, "old"}}},
        {"a folder that had no databases", {}, {{sys, "new"}, {app + fresh, "new"}, {base + fresh, "new"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& name : folderEntries())
            ASSERT_TRUE(QFile::remove(path(name)));
        // The contents are placeholder text, not databases; recovery works on names only.
        for (auto file = c.files.cbegin(); file != c.files.cend(); ++file)
            put(file.key(), file.value());
        // The marker holds the old database names, one per line; the last case writes an empty
        // list.
        put(ReplacementMarkerFile, c.oldDatabases.join(QLatin1Char('\n')).toUtf8() + "\n");

        // After recovery only the old databases remain, with their old contents, and a journal
        // moved aside with its database comes back under the database's name. The marker and every
        // new file are gone; with no old databases, the folder ends up empty.
        recoverInterruptedReplacement(dir.path());

        QMap<QString, QByteArray> expected;
        for (const QString& name : c.oldDatabases)
            expected[name] = "old";
        if (c.files.contains(sys + replaced + QStringLiteral("-journal")))
            expected[sys + QStringLiteral("-journal")] = "journal";
        EXPECT_EQ(files(), expected);
        // A second run finds no marker and changes nothing.
        recoverInterruptedReplacement(dir.path()); // nothing left to do
        EXPECT_EQ(files(), expected);
    }
}

TEST_F(DataFolderSetupTest, TheNextRunPutsBackAnInterruptedReplacementBeforeItRefusesOrReplaces)
{
    // The folder as a crash leaves it after the system database's new file has come in.
    const auto interrupted = [this] {
        put(SystemDatabaseFile, "new");
        put(SystemDatabaseFile + QStringLiteral(".replaced"), "old");
        put(ApplicationDatabaseFile + QStringLiteral(".replaced"), "old");
        put(ApplicationDatabaseFile + QStringLiteral(".new"), "new");
        put(TemplateDatabaseFile, "old");
        put(TemplateDatabaseFile + QStringLiteral(".new"), "new");
        put(ReplacementMarkerFile, DatabaseNames.join(QLatin1Char('\n')).toUtf8());
    };
    interrupted();
    // Without force, the call first puts the old files back and then refuses because they exist.
    EXPECT_THROW(createDataFolder(dir.path(), false), AppError);
    EXPECT_EQ(files(), (QMap<QString, QByteArray>{
                           {SystemDatabaseFile, "old"}, {ApplicationDatabaseFile, "old"}, {TemplateDatabaseFile, "old"}}));

    interrupted();
    // With force, the same state is recovered and then replaced, leaving only the three databases.
    createDataFolder(dir.path(), true);
    QStringList left = folderEntries();
    left.sort();
    QStringList expected = DatabaseNames;
    expected.sort();
    EXPECT_EQ(left, expected);
    EXPECT_EQ(countRows(path(SystemDatabaseFile), QStringLiteral("Users")), 3);
}

TEST_F(DataFolderSetupTest, AReplacementUnderWayInAnotherProgramIsLeftAlone)
{
    put(SystemDatabaseFile, "new");
    put(SystemDatabaseFile + QStringLiteral(".replaced"), "old");
    put(ReplacementMarkerFile, SystemDatabaseFile.toUtf8());
    const auto before = files();
    // The other program's hold on the folder, as createDataFolder takes it.
    const int other = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY);
    // Non-blocking exclusive lock, so the test fails at once instead of waiting if something else
    // already holds it.
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);

    // Both calls see the lock and throw without touching any file.
    EXPECT_THROW(recoverInterruptedReplacement(dir.path()), AppError);
    EXPECT_THROW(createDataFolder(dir.path(), true), AppError);
    EXPECT_EQ(files(), before);

    ::close(other);
    recoverInterruptedReplacement(dir.path());
    // Once the lock is released, recovery brings back the old system database and removes the
    // marker.
    EXPECT_EQ(files(), (QMap<QString, QByteArray>{{SystemDatabaseFile, "old"}}));
}

TEST_F(DataFolderSetupTest, ASwapOfSomeDatabasesLeavesTheOthersAndCanKeepTheReplacedOnes)
{
    // Interrupted after the system database came in: the template was never part of the swap and
    // stays, although the marker does not list it among the old databases.
    put(SystemDatabaseFile, "new");
    put(SystemDatabaseFile + QStringLiteral(".replaced"), "old");
    put(ApplicationDatabaseFile + QStringLiteral(".replaced"), "old");
    put(ApplicationDatabaseFile + QStringLiteral(".new"), "new");
    put(TemplateDatabaseFile, "template");
    put(ReplacementMarkerFile, (QStringList{SystemDatabaseFile, ApplicationDatabaseFile, QStringLiteral("--"),
                                            SystemDatabaseFile, ApplicationDatabaseFile})
                                   .join(QLatin1Char('\n'))
                                   .toUtf8());
    // Both listed databases are put back, and the template keeps its contents.
    recoverInterruptedReplacement(dir.path());
    EXPECT_EQ(files(), (QMap<QString, QByteArray>{{SystemDatabaseFile, "old"},
                                                  {ApplicationDatabaseFile, "old"},
                                                  {TemplateDatabaseFile, "template"}}));

    {
        // newFile gives the path where the caller must write each new database before swapping.
        DatabaseReplacement replacement(dir.path());
        put(QFileInfo(replacement.newFile(SystemDatabaseFile)).fileName(), "new");
        put(QFileInfo(replacement.newFile(ApplicationDatabaseFile)).fileName(), "new");
        // Swaps in only the two named databases and keeps the old ones beside them under the .kept
        // suffix; the template is untouched.
        replacement.swapIn({SystemDatabaseFile, ApplicationDatabaseFile}, QStringLiteral(".kept"));
    }
    // Once swapIn has run and the replacement is destroyed, no marker or .new file remains.
    EXPECT_EQ(files(), (QMap<QString, QByteArray>{{SystemDatabaseFile, "new"},
                                                  {ApplicationDatabaseFile, "new"},
                                                  {SystemDatabaseFile + QStringLiteral(".kept"), "old"},
                                                  {ApplicationDatabaseFile + QStringLiteral(".kept"), "old"},
                                                  {TemplateDatabaseFile, "template"}}));

    // New files never swapped in go with the replacement.
    {
        // Destroyed without swapIn, so its unused new file is removed with it.
        DatabaseReplacement replacement(dir.path());
        put(QFileInfo(replacement.newFile(SystemDatabaseFile)).fileName(), "unused");
    }
    EXPECT_FALSE(files().contains(SystemDatabaseFile + QStringLiteral(".new")));
}
