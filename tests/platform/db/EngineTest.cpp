// The engine under a connection: keyed and plain files, files that are no database, statements.
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DatabaseFile.h"
#include "platform/error/AppError.h"
#include "platform/error/EngineFailure.h"
#include "support/ReadOnlyFolder.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace dorvex;
using namespace dorvex::db;

namespace {

const QString Password = QStringLiteral("pelorintavk");

class EngineTest : public ::testing::Test
{
protected:
    QString path(const QString& name) const { return dir.filePath(name); }

    // Opens a new connection with the given string and returns the AppError message, or the marker
    // "(opened)" when nothing is thrown. Tests check it with contains(), so an open that succeeds
    // by surprise fails the check. Each failed open must also leave the connection closed.
    QString openError(const QString& connectionString)
    {
        Connection connection;
        connection.setConnectionString(connectionString);
        try {
            connection.open();
        } catch (const AppError& error) {
            EXPECT_FALSE(connection.isOpen());
            return error.message();
        }
        return QStringLiteral("(opened)");
    }

    // ASSERT_TRUE in a void helper returns only from the helper, so the calling test carries on
    // after a failed open. QFile closes the file when it goes out of scope.
    void writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Gives an empty array when the file cannot be opened, so a missing file reads the same as an
    // empty one.
    QByteArray readFile(const QString& name)
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // First column of the first row, or an invalid QVariant when the statement yields no row.
    QVariant scalar(Connection& connection, const QString& sql)
    {
        auto statement = connection.prepare(sql);
        return statement->step() ? statement->value(0) : QVariant();
    }

    // Each test gets its own temporary folder, so files made by one test never meet another's, and
    // path() resolves every name inside it.
    QTemporaryDir dir;
};

TEST_F(EngineTest, KeyedFileIsEncryptedAndOpensOnlyWithItsPassword)
{
    createDatabaseFile(path("a.mdb"), Password);
    {
        // The block destroys the connection before the file is read back below.
        Connection connection;
        connection.setConnectionString(ConnectionString::forJetFile(path("a.mdb"), Password));
        connection.open();
        connection.execute("CREATE TABLE T (NAME VARCHAR(20))");
        connection.execute("INSERT INTO T VALUES ('secret-text')");
    }
    const QByteArray bytes = readFile("a.mdb");
    // A plain SQLite file starts with this header text. A keyed file must not, and the inserted
    // text must not appear in clear anywhere in it.
    EXPECT_FALSE(bytes.startsWith("SQLite format 3"));
    EXPECT_FALSE(bytes.contains("secret-text"));

    // A sentence naming the file, the engine's own text after it.
    for (const QString password : {"wrong", ""}) {
        // Both a wrong password and an empty one are refused.
        const QString message = openError(ConnectionString::forJetFile(path("a.mdb"), password));
        EXPECT_TRUE(message.contains("密码不对")) << message.toStdString();
        EXPECT_TRUE(message.contains("a.mdb"));
        EXPECT_TRUE(message.contains("file is encrypted or is not a database"));
    }
}

TEST_F(EngineTest, PlainFileOpensWithTheSqliteProvider)
{
    // An empty password gives an unencrypted file. It opens through the SQLite provider string
    // rather than forJetFile, and databaseName() reports the full Data Source path.
    createDatabaseFile(path("plain.db"), QString());
    EXPECT_TRUE(readFile("plain.db").startsWith("SQLite format 3"));
    Connection connection;
    connection.setConnectionString("Provider=SQLite;Data Source=" + path("plain.db"));
    connection.open();
    connection.execute("CREATE TABLE T (A INTEGER)");
    EXPECT_EQ(connection.tableNames(), QStringList{"T"});
    EXPECT_EQ(connection.databaseName(), path("plain.db"));
}

TEST_F(EngineTest, FilesThatAreNoDatabaseAreRefusedByNameAndStayAsTheyWere)
{
    // 8192 random bytes, different on every run.
    QByteArray noise(8192, 0);
    for (char& byte : noise)
        byte = char(QRandomGenerator::global()->bounded(256));
    // A real database cut short: the header promises pages the file no longer has.
    createDatabaseFile(path("whole.mdb"), Password);
    {
        Connection connection;
        connection.setConnectionString(ConnectionString::forJetFile(path("whole.mdb"), Password));
        connection.open();
        connection.execute("CREATE TABLE T (NAME VARCHAR(200))");
        for (int i = 0; i < 200; ++i)
            connection.execute("INSERT INTO T VALUES (?)", {QString(150, QChar(u'x'))});
    }
    // The whole file must be larger than three 4096-byte pages, so that keeping only the first two
    // leaves a header that promises pages the file lacks. Here 200 rows of 150 characters give
    // about 30 KB.
    const QByteArray whole = readFile("whole.mdb");
    ASSERT_GT(whole.size(), 3 * 4096);
    // Six files to refuse: noise, repeated text, zero bytes, one byte, a hundred bytes, and a real
    // keyed database cut short.
    const struct
    {
        const char* name;
        QByteArray bytes;
    } files[] = {
        {"noise.mdb", noise},
        {"text.mdb", QByteArray("just some text, not a database\n").repeated(200)},
        {"empty.mdb", QByteArray()},
        {"one.mdb", QByteArray("x")},
        {"hundred.mdb", QByteArray(100, 'S')},
        {"truncated.mdb", whole.left(2 * 4096)},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        writeFile(file.name, file.bytes);
        // Each file is tried once as a keyed file and once as a plain SQLite file.
        for (const QString& connectionString : {ConnectionString::forJetFile(path(file.name), Password),
                                                "Provider=SQLite;Data Source=" + path(file.name)}) {
            Connection connection;
            connection.setConnectionString(connectionString);
            QString message;
            try {
                connection.open();
                // Were it taken for an empty database, this write would replace it.
                connection.execute("CREATE TABLE Z (A INTEGER)");
            } catch (const AppError& error) {
                message = error.message();
            }
            // Either open() or the CREATE TABLE may throw. If neither does, message stays empty
            // and both checks fail.
            EXPECT_TRUE(message.contains(file.name)) << message.toStdString();
            EXPECT_TRUE(message.startsWith("不能打开数据库文件")) << message.toStdString();
        }
        // After both attempts the bytes must be unchanged. For empty.mdb this also holds if the
        // file is gone, because readFile returns an empty array either way.
        EXPECT_EQ(readFile(file.name), file.bytes);
    }
}

TEST_F(EngineTest, OpeningWaitsForAnotherProgramsWriteLock)
{
    createDatabaseFile(path("busy.mdb"), QString());
    // The command line engine takes the lock, holds it for a second, and lets go.
    QProcess holder;
    // A separate command line engine process is opened on the same file.
    holder.start("sqlcipher", {path("busy.mdb")});
    ASSERT_TRUE(holder.waitForStarted());
    // The script locks the file exclusively, creates a table, pauses one second through a shell
    // command, then commits. Closing the write channel ends its input, so the process exits after
    // COMMIT.
    holder.write("BEGIN EXCLUSIVE;\nCREATE TABLE Held (A INTEGER);\n.shell sleep 1\nCOMMIT;\n");
    holder.closeWriteChannel();
    // The journal appears with the first write, under the lock.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(path("busy.mdb-journal")); }, 10000));

    QElapsedTimer waited;
    waited.start();
    Connection connection;
    connection.setConnectionString("Provider=SQLite;Data Source=" + path("busy.mdb"));
    // The open must wait rather than fail. Seeing Held shows it read after the commit, and more
    // than 300 ms shows it really waited.
    connection.open();
    EXPECT_EQ(connection.tableNames(), QStringList{"Held"});
    EXPECT_GT(waited.elapsed(), 300);
    EXPECT_TRUE(holder.waitForFinished());
}

TEST_F(EngineTest, MissingFileIsAnErrorAndNothingIsCreated)
{
    // Opening a path that does not exist fails with a message naming the file, and creates
    // nothing.
    const QString message = openError(ConnectionString::forJetFile(path("missing.mdb"), Password));
    EXPECT_TRUE(message.contains("文件不存在")) << message.toStdString();
    EXPECT_TRUE(message.contains("missing.mdb"));
    EXPECT_FALSE(QFile::exists(path("missing.mdb")));
    // A folder given as the data source fails with the engine's own "unable to open" text.
    EXPECT_TRUE(openError(ConnectionString::forJetFile(dir.path(), Password)).contains("unable to open"));
}

TEST_F(EngineTest, UnknownProviderOrNoFileIsRefusedBeforeAnyFileIsTouched)
{
    // An unknown provider is named in the message. A string with no provider gets some message,
    // and one with no Data Source mentions that key.
    const QString unknown = openError("Provider=Microsoft.ACE.OLEDB.12.0;Data Source=" + path("x.mdb"));
    EXPECT_TRUE(unknown.contains("Microsoft.ACE.OLEDB.12.0")) << unknown.toStdString();
    EXPECT_FALSE(openError("Data Source=" + path("x.mdb")).isEmpty());
    EXPECT_TRUE(openError("Provider=SQLite").contains("Data Source"));
    // None of these attempts creates x.mdb.
    EXPECT_FALSE(QFile::exists(path("x.mdb")));
}

TEST_F(EngineTest, CreatingRefusesAnExistingFileAndLeavesItAlone)
{
    writeFile("taken.mdb", "keep me");
    // Creating over an existing file throws instead of overwriting it. A path whose parent folder
    // does not exist also throws.
    EXPECT_THROW(createDatabaseFile(path("taken.mdb"), Password), AppError);
    EXPECT_EQ(readFile("taken.mdb"), "keep me");
    EXPECT_THROW(createDatabaseFile(path("no/such/folder/x.mdb"), Password), AppError);
}

TEST_F(EngineTest, SessionIsDurableAndEnforcesDeclaredRelations)
{
    createDatabaseFile(path("a.mdb"), Password);
    Connection connection;
    connection.setConnectionString(ConnectionString::forJetFile(path("a.mdb"), Password));
    connection.open();
    // Readers and writers share a local file through the write-ahead log.
    EXPECT_EQ(scalar(connection, "PRAGMA journal_mode").toString(), "wal");
    EXPECT_EQ(scalar(connection, "PRAGMA synchronous").toInt(), 2);
    EXPECT_EQ(scalar(connection, "PRAGMA foreign_keys").toInt(), 1);
}

TEST_F(EngineTest, StatementBindsEveryKindOfValueAndReadsItBack)
{
    createDatabaseFile(path("a.mdb"), Password);
    Connection connection;
    connection.setConnectionString(ConnectionString::forJetFile(path("a.mdb"), Password));
    connection.open();
    connection.execute("CREATE TABLE T (K INTEGER, V)");
    const struct
    {
        QVariant bound;
        const char* type;
        QVariant read;
    } cases[] = {
        {QVariant(), "null", QVariant()},
        {QVariant(qint64(1) << 40), "integer", QVariant(qint64(1) << 40)},
        {QVariant(2.5), "real", QVariant(2.5)},
        {QVariant(true), "integer", QVariant(qint64(1))},
        {QVariant(false), "integer", QVariant(qint64(0))},
        {QVariant(QStringLiteral("O'Brien 张三")), "text", QVariant(QStringLiteral("O'Brien 张三"))},
        {QVariant(QString()), "text", QVariant(QString())},
        {QVariant(QDate(2005, 3, 8)), "text", QVariant(QStringLiteral("2005-03-08"))},
        {QVariant(QDateTime(QDate(2005, 3, 8), QTime(9, 5, 7))), "text",
         QVariant(QStringLiteral("2005-03-08 09:05:07"))},
        {QVariant(QByteArray("\x00\x01\xff", 3)), "blob", QVariant(QByteArray("\x00\x01\xff", 3))},
    };
    // Keys run 1 to 10, one per case, so each SELECT reads back only its own row.
    int key = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // execute() returns the number of rows changed, 1 for each insert. Booleans come back as
        // integers 1 and 0. QDate and QDateTime are stored as text with a space before the time.
        // An empty QString stays text, not null.
        EXPECT_EQ(connection.execute("INSERT INTO T VALUES (?, ?)", {++key, c.bound}), 1);
        auto statement = connection.prepare("SELECT typeof(V), V FROM T WHERE K = ?");
        statement->bind(1, key);
        ASSERT_TRUE(statement->step());
        EXPECT_EQ(statement->text(0), c.type);
        EXPECT_EQ(statement->value(1), c.read);
    }
    // A statement is reused by binding again: it resets itself.
    auto statement = connection.prepare("SELECT V FROM T WHERE K = ?");
    for (int k : {7, 8}) {
        statement->bind(1, k);
        ASSERT_TRUE(statement->step());
    }
    EXPECT_EQ(statement->text(0), "2005-03-08");
    // The statement has one parameter, so binding index 2 throws.
    EXPECT_THROW(statement->bind(2, 1), AppError);
}

TEST_F(EngineTest, StatementKnowsWhereItsColumnsComeFrom)
{
    createDatabaseFile(path("a.mdb"), Password);
    Connection connection;
    connection.setConnectionString(ConnectionString::forJetFile(path("a.mdb"), Password));
    connection.open();
    connection.execute("CREATE TABLE NM_001 (SSGQ VARCHAR(20), KSRQ DATE)");
    // Column 0 is an alias over a table column, 1 a plain column, 2 a computed value.
    auto statement = connection.prepare("SELECT SSGQ AS 管区, KSRQ, 1 + 1 AS N FROM NM_001");
    ASSERT_EQ(statement->columnCount(), 3);
    EXPECT_EQ(statement->columnName(0), "管区");
    // originTable and originColumn trace the alias back to its source. declaredType gives the type
    // as declared in CREATE TABLE. A computed column has an empty origin and type.
    EXPECT_EQ(statement->originTable(0), "NM_001");
    EXPECT_EQ(statement->originColumn(0), "SSGQ");
    EXPECT_EQ(statement->declaredType(1), "DATE");
    EXPECT_EQ(statement->originTable(2), "");
    EXPECT_EQ(statement->declaredType(2), "");
    EXPECT_TRUE(statement->isReadOnly());
    EXPECT_FALSE(connection.prepare("DELETE FROM NM_001")->isReadOnly());
}

TEST_F(EngineTest, OneStatementAtATimeSoNothingIsSilentlyDropped)
{
    createDatabaseFile(path("a.mdb"), Password);
    Connection connection;
    connection.setConnectionString(ConnectionString::forJetFile(path("a.mdb"), Password));
    connection.open();
    // A statement followed only by a comment and an empty statement counts as one.
    connection.execute("CREATE TABLE T (A INTEGER);  -- trailing comment\n ; ");
    // Two real statements are refused. The count below shows that the INSERT before the DELETE did
    // not run either.
    EXPECT_THROW(connection.execute("INSERT INTO T VALUES (1); DELETE FROM T"), AppError);
    EXPECT_EQ(scalar(connection, "SELECT count(*) FROM T").toInt(), 0);
    EXPECT_THROW(connection.execute("   "), AppError);
    try {
        connection.execute("SELECT * FROM NoSuchTable");
        FAIL();
    } catch (const AppError& error) {
        // The whole message: a Chinese sentence naming the table, then the engine's text on a new
        // line in full-width parentheses.
        EXPECT_EQ(error.message(), "数据库中没有数据表“NoSuchTable”。\n（no such table: NoSuchTable）");
    }
}

} // namespace

TEST_F(EngineTest, FailuresOfTheFileItselfNameItAndSayWhatIsWrongInChinese)
{
    // A table spread over many pages, read later by a session that has not seen them yet.
    const auto filled = [this](const QString& name) {
        // Makes a keyed file with 400 rows of 150 characters through a recursive CTE, so the table
        // fills many pages. The connection closes when the lambda returns.
        createDatabaseFile(path(name), Password);
        Connection connection;
        connection.setConnectionString(ConnectionString::forJetFile(path(name), Password));
        connection.open();
        connection.execute("CREATE TABLE T (NAME VARCHAR(200))");
        connection.execute("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 400) "
                           "INSERT INTO T SELECT printf('%.150c', 'x') FROM N");
    };
    const auto opened = [this](Connection& connection, const QString& name) {
        connection.setConnectionString(ConnectionString::forJetFile(path(name), Password));
        connection.open();
    };
    // Declared outside the cases so the busy case's open transaction outlives its lambda. The loop
    // closes it after each case.
    Connection holder;
    const struct
    {
        const char* name;
        std::function<void(Connection&)> fail;
        EngineFailure::Kind kind;
        const char* says;
    } cases[] = {
        {"damaged.mdb",
         [&](Connection& connection) {
             opened(connection, "damaged.mdb");
             QFile file(path("damaged.mdb"));
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             // Overwrites one 4096-byte page, three pages from the end, with filler bytes while
             // the connection is open. The count then reads through the damaged page.
             file.seek(file.size() - 3 * 4096);
             file.write(QByteArray(4096, '\x5a'));
             file.close();
             connection.execute("SELECT COUNT(*) FROM T WHERE NAME <> ''");
         },
         EngineFailure::Kind::Damaged, "已经损坏"},
        {"full.mdb",
         [&](Connection& connection) {
             opened(connection, "full.mdb");
             // The engine's own page limit meets the write exactly as a full disk does.
             connection.execute("PRAGMA max_page_count = 1");
             connection.execute("INSERT INTO T SELECT * FROM T");
         },
         EngineFailure::Kind::DiskFull, "磁盘已满"},
        {"busy.mdb",
         [&](Connection& connection) {
             opened(holder, "busy.mdb");
             holder.beginTransaction();
             opened(connection, "busy.mdb");
             // With no busy timeout, the DELETE fails at once while holder's transaction is open
             // instead of waiting for it.
             connection.execute("PRAGMA busy_timeout = 0");
             connection.execute("DELETE FROM T");
         },
         EngineFailure::Kind::Busy, "正被其他用户或程序占用"},
        {"readonly.mdb",
         [&](Connection& connection) {
             // While readOnly is in scope the open still succeeds and reads all 400 rows. The
             // connection must report itself read-only, and the delete must fail.
             const test::ReadOnlyFolder readOnly(dir.path());
             opened(connection, "readonly.mdb");
             EXPECT_TRUE(connection.isReadOnly());
             EXPECT_EQ(scalar(connection, "SELECT COUNT(*) FROM T").toInt(), 400);
             connection.execute("DELETE FROM T");
         },
         EngineFailure::Kind::ReadOnly, "只读"},
    };
    // Each case fills its own file, then runs its failing steps on a fresh connection. It expects
    // an EngineError of the listed kind whose message holds the full path and the listed phrase.
    // ADD_FAILURE records a case that throws nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        filled(c.name);
        Connection connection;
        try {
            c.fail(connection);
            ADD_FAILURE() << "no error";
        } catch (const EngineError& error) {
            EXPECT_EQ(error.failure().kind, c.kind);
            EXPECT_TRUE(error.message().contains(path(c.name))) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.says))) << error.message().toStdString();
        }
        if (holder.isOpen())
            holder.close();
    }
}
