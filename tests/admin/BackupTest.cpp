// Backup, restore and check through the built dorvex-admin, with other programs at work on the
// data folder as clerks would be.
#include "app/Database.h"
#include "app/DatabaseFiles.h"
#include "platform/db/Connection.h"
#include "platform/db/SqliteFile.h"
#include "platform/error/AppError.h"
#include "support/TestDataFolders.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace dorvex;

namespace {

// Exit code stays -1 unless run fills it in. run also leaves it at -1 when the program did not
// exit normally, so a crash never passes as code 0 or 1.
struct AdminResult
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Each test gets a fresh temporary home whose data folder holds copies of the demo databases. The
// admin program runs as a child process with that home in DORVEX_HOME, while the helpers open the
// databases directly through db::Connection to seed changes and count rows.
class BackupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The demo databases can only be copied once the folder exists; ASSERT ends the test at
        // once if it cannot be made.
        ASSERT_TRUE(QDir().mkpath(data()));
        test::copyDatabases(test::demoDataFolder(), data());
    }

    static QString adminProgram()
    {
        // The admin program is found relative to the test binary's own folder, in a sibling bin
        // folder, so the build layout must be in place.
        return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin/dorvex-admin"));
    }

    void startAdmin(QProcess& process, const QStringList& arguments, rlim_t sizeLimit = 0) const
    {
        // Starts from the full system environment and overrides only DORVEX_HOME, so the child
        // works in this test's home.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DORVEX_HOME"), home.path());
        process.setProcessEnvironment(environment);
        // The modifier runs in the child between fork and exec. A nonzero sizeLimit caps, in
        // bytes, the size of any file the child writes; zero leaves the child as it is.
        process.setChildProcessModifier([sizeLimit] {
            if (sizeLimit > 0) {
                const rlimit limit{sizeLimit, sizeLimit};
                ::setrlimit(RLIMIT_FSIZE, &limit);
                // An ignored SIGXFSZ in the test process would carry across exec, so the child is
                // put back on the default disposition for a file that grows past the limit.
                std::signal(SIGXFSZ, SIG_DFL);
            }
        });
        process.start(adminProgram(), arguments);
    }

    // Writes input to the child's stdin and closes it, so a program reading standard input sees
    // its end. Then it waits up to 300000 ms (five minutes) and returns the code with stdout and
    // stderr decoded as UTF-8.
    AdminResult run(const QStringList& arguments, const QByteArray& input = {}, rlim_t sizeLimit = 0) const
    {
        QProcess process;
        startAdmin(process, arguments, sizeLimit);
        process.write(input);
        process.closeWriteChannel();
        // A timeout is recorded as a failure, but the output is still read and returned, so the
        // test goes on and reports what it got.
        EXPECT_TRUE(process.waitForFinished(300000));
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
    }

    QString data() const { return home.filePath(QStringLiteral("data")); }
    QString backups() const { return home.filePath(QStringLiteral("backups")); }

    // Backs up the data folder into the backups folder and returns the program's trimmed standard
    // output, which the tests use as the new archive's path.
    QString backup() const
    {
        const AdminResult made = run({QStringLiteral("backup"), QStringLiteral("--data"), data(), QStringLiteral("--to"), backups()});
        EXPECT_EQ(made.exitCode, 0) << made.err.toStdString();
        return made.out.trimmed();
    }

    AdminResult check(const QString& folder) const { return run({QStringLiteral("check"), QStringLiteral("--data"), folder}); }

    // Opens file in folder with the system password and returns the first column of the first row
    // as an integer, or -1 when the query yields no row. The connection closes when it goes out of
    // scope, leaving no hold on the file.
    static qint64 count(const QString& folder, const QString& file, const QString& sql)
    {
        db::Connection connection;
        OpenJetDatabase(connection, QDir(folder).filePath(file), SystemDatabasePassword);
        const auto statement = connection.prepare(sql);
        return statement->step() ? statement->integer(0) : -1;
    }

    // Runs the statements in order on one connection, writing changes and faults straight into the
    // database files without going through the admin program.
    static void execute(const QString& folder, const QString& file, const QStringList& statements)
    {
        db::Connection connection;
        OpenJetDatabase(connection, QDir(folder).filePath(file), SystemDatabasePassword);
        for (const QString& sql : statements)
            connection.execute(sql);
    }

    // The bytes of the folder's databases, to show that nothing changed.
    QMap<QString, QByteArray> folderBytes() const
    {
        QMap<QString, QByteArray> bytes;
        // Top-level files only, keyed by name. Two equal maps mean no file was added, removed or
        // changed by a single byte.
        for (const QString& name : QDir(data()).entryList(QDir::Files)) {
            QFile file(QDir(data()).filePath(name));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            bytes.insert(name, file.readAll());
        }
        return bytes;
    }

    QTemporaryDir home;
};

// A failed open is recorded as a test failure and yields an empty array.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Truncate makes the bytes the whole file even when a longer earlier case was left in it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// An archive whose manifest says what we want, its checksum made right: as a later program
// version would write it.
QByteArray withManifest(const QByteArray& archive, const std::function<void(QJsonObject&)>& change)
{
    // The archive ends in a 40-byte trailer: an 8-byte little-endian manifest size, then a 32-byte
    // SHA-256. So the size is read 40 bytes from the end, and the manifest lies just before the
    // trailer.
    const qint64 manifestSize = qFromLittleEndian<qint64>(archive.constData() + archive.size() - 40);
    // Example: a 10000-byte archive with a 300-byte manifest gives start = 10000 - 40 - 300 =
    // 9660.
    const qint64 start = archive.size() - 40 - manifestSize;
    QJsonObject manifest = QJsonDocument::fromJson(archive.mid(start, manifestSize)).object();
    change(manifest);
    const QByteArray text = QJsonDocument(manifest).toJson();
    QByteArray trailer(8, '\0');
    qToLittleEndian<qint64>(text.size(), trailer.data());
    // The new checksum covers the archive's first 16 bytes plus the rewritten manifest text. The
    // program therefore reads the changed manifest as intact and must refuse it for its content,
    // not its checksum.
    trailer += QCryptographicHash::hash(archive.left(16) + text, QCryptographicHash::Sha256);
    // Everything before the old manifest is kept; both the manifest and the trailer are replaced.
    return archive.left(start) + text + trailer;
}

} // namespace

TEST_F(BackupTest, ABackupTakenWhileReceiptsAreWrittenIsOneMomentAndRestoresClean)
{
    // Baseline, so written() counts only the writer's rows whatever the demo data already holds.
    const qint64 before = count(data(), ApplicationDatabaseFile, QStringLiteral("SELECT count(*) FROM NM_009"));
    // A second program saves receipts numbered in order, one transaction each, while the backup runs.
    QByteArray script;
    // One statement per receipt. The number is W plus i padded to five digits, e.g. i = 7 gives
    // W00007, so the text order of the numbers matches the order they were written.
    for (int i = 1; i <= 2000; ++i)
        script += QStringLiteral("INSERT INTO NM_009 (PJBH, SSGQ, TWBH, KPRQ) SELECT 'W%1', SSGQ, TWBH, '2024-02-01' "
                                 "FROM NM_001 ORDER BY SSGQ, TWBH LIMIT 1;\n")
                      .arg(i, 5, 10, QLatin1Char('0'))
                      .toUtf8();
    QProcess writer;
    // The writer is a second admin process running sql from standard input, working on the same
    // files this process reads.
    startAdmin(writer, {QStringLiteral("sql"), QStringLiteral("--data"), data(), QStringLiteral("-")});
    writer.write(script);
    writer.closeWriteChannel();
    const auto written = [&] {
        return count(data(), ApplicationDatabaseFile, QStringLiteral("SELECT count(*) FROM NM_009")) - before;
    };
    // Polls every 10 ms, letting events run, until at least 20 receipts are in. The backup thus
    // starts with writes under way; polling stops early if the writer has already ended.
    while (written() < 20 && writer.state() != QProcess::NotRunning)
        QTest::qWait(10);
    const QString archive = backup();
    // Taken as soon as the backup returns and before waiting for the writer, so it records how far
    // the writer had got.
    const qint64 writtenAfterBackup = written();
    ASSERT_TRUE(writer.waitForFinished(300000));
    ASSERT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().toStdString();
    // The writer was still at work when the backup ended.
    EXPECT_LT(writtenAfterBackup, 2000);

    // The restore goes into a fresh folder, away from the live data folder that was being written.
    const QString restored = home.filePath(QStringLiteral("restored"));
    const AdminResult restore = run({QStringLiteral("restore"), archive, QStringLiteral("--data"), restored});
    ASSERT_EQ(restore.exitCode, 0) << restore.err.toStdString();
    const AdminResult checked = check(restored);
    EXPECT_EQ(checked.exitCode, 0) << checked.out.toStdString() << checked.err.toStdString();
    EXPECT_TRUE(checked.out.contains(QStringLiteral("没有发现问题"))) << checked.out.toStdString();

    // One moment: the copy holds the first k receipts of the writer and none after a gap.
    const qint64 copied = count(restored, ApplicationDatabaseFile,
                                QStringLiteral("SELECT count(*) FROM NM_009 WHERE PJBH LIKE 'W%'"));
    // At least the 20 receipts seen before the backup began must be in the copy.
    EXPECT_GE(copied, 20);
    db::Connection connection;
    OpenJetDatabase(connection, QDir(restored).filePath(ApplicationDatabaseFile), SystemDatabasePassword);
    const auto last = connection.prepare(QStringLiteral("SELECT max(PJBH) FROM NM_009 WHERE PJBH LIKE 'W%'"));
    ASSERT_TRUE(last->step());
    // With zero padding, a maximum equal to the count means the copy holds exactly W00001 up to
    // Wk. For example, copied = 137 must give W00137. A copy with a gap would have a maximum above
    // its count.
    EXPECT_EQ(last->text(0), QStringLiteral("W%1").arg(copied, 5, 10, QLatin1Char('0')));

    // The copy is encrypted as the original: it opens with the system's password only.
    const QString copy = QDir(restored).filePath(ApplicationDatabaseFile);
    // A plain SQLite file starts with this header text; its absence shows the copy is not stored
    // in the clear.
    EXPECT_FALSE(readAll(copy).startsWith("SQLite format 3"));
    EXPECT_THROW(db::openExistingDatabase(copy, QString()), AppError);
    EXPECT_NO_THROW(db::openExistingDatabase(copy, SystemDatabasePassword));
}

TEST_F(BackupTest, RestorePutsTheBackedUpDataBackAndKeepsTheReplacedFilesBeside)
{
    // The archive is taken before the deletions below, so it still holds the rows they remove.
    const QString archive = backup();
    execute(data(), ApplicationDatabaseFile, {QStringLiteral("DELETE FROM NM_010")});
    execute(data(), SystemDatabaseFile, {QStringLiteral("DELETE FROM Users WHERE UserName = '查询员'")});

    const AdminResult restore = run({QStringLiteral("restore"), archive, QStringLiteral("--data"), data()});
    ASSERT_EQ(restore.exitCode, 0) << restore.err.toStdString();
    EXPECT_GT(count(data(), ApplicationDatabaseFile, QStringLiteral("SELECT count(*) FROM NM_010")), 0);
    EXPECT_EQ(count(data(), SystemDatabaseFile, QStringLiteral("SELECT count(*) FROM Users WHERE UserName = '查询员'")), 1);
    // The replaced pair stays beside, whole.
    const QString kept = home.filePath(QStringLiteral("kept"));
    QDir().mkpath(kept);
    // The .before-restore files are copied under their plain names into a separate folder, so
    // count can open them with the same file-name constants.
    for (const QString& name : {SystemDatabaseFile, ApplicationDatabaseFile})
        ASSERT_TRUE(QFile::copy(QDir(data()).filePath(name + QStringLiteral(".before-restore")), QDir(kept).filePath(name)));
    // Zero rows in the kept copies shows they are the pair as it stood just before the restore,
    // with both deletions in place.
    EXPECT_EQ(count(kept, ApplicationDatabaseFile, QStringLiteral("SELECT count(*) FROM NM_010")), 0);
    EXPECT_EQ(count(kept, SystemDatabaseFile, QStringLiteral("SELECT count(*) FROM Users WHERE UserName = '查询员'")), 0);
    EXPECT_EQ(check(data()).exitCode, 0);
}

TEST_F(BackupTest, ADamagedOrForeignArchiveIsRefusedWithTheFolderUntouched)
{
    const QString archive = backup();
    const QByteArray good = readAll(archive);
    // Deleting rows after the backup makes the folder differ from the archive, so a restore that
    // went ahead would show in the byte comparison.
    execute(data(), ApplicationDatabaseFile, {QStringLiteral("DELETE FROM NM_010")});
    const QMap<QString, QByteArray> folder = folderBytes();

    QByteArray flippedData = good;
    // XOR with 0x40 flips one bit of byte 4000.
    flippedData[4000] = char(flippedData[4000] ^ 0x40); // inside the first database
    QByteArray flippedManifest = good;
    // The byte 100 from the end lies 60 bytes before the 40-byte trailer. That puts it in the
    // manifest text whenever the manifest is longer than 60 bytes.
    flippedManifest[good.size() - 100] = char(flippedManifest[good.size() - 100] ^ 0x01);
    const struct
    {
        const char* what;
        QByteArray bytes;
        QString said;
    } cases[] = {
        {"a database's byte changed", flippedData, QStringLiteral("校验和不符")},
        {"the manifest changed", flippedManifest, QStringLiteral("校验和不符")},
        {"cut short", good.left(good.size() / 2), QStringLiteral("不能使用")},
        {"not an archive", QByteArray("just some text\n").repeated(10), QStringLiteral("不是本系统的备份文件")},
        {"empty", QByteArray(), QStringLiteral("不是本系统的备份文件")},
        {"a later version", withManifest(good, [](QJsonObject& m) { m[QStringLiteral("version")] = QStringLiteral("99.0"); }),
         QStringLiteral("新版本（99.0）")},
        {"another program", withManifest(good, [](QJsonObject& m) { m[QStringLiteral("program")] = QStringLiteral("X"); }),
         QStringLiteral("不是本系统做的备份")},
    };
    const QString bad = home.filePath(QStringLiteral("bad.dvxbak"));
    // Each case overwrites the same bad file. It must end with exit code 1 and a message naming
    // the reason and saying the folder is unchanged, and the folder's bytes must still equal those
    // taken before the loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeAll(bad, c.bytes);
        const AdminResult refused = run({QStringLiteral("restore"), bad, QStringLiteral("--data"), data()});
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_TRUE(refused.err.contains(c.said)) << refused.err.toStdString();
        EXPECT_TRUE(refused.err.contains(QStringLiteral("数据文件夹没有改动"))) << refused.err.toStdString();
        EXPECT_EQ(folderBytes(), folder);
    }
}

TEST_F(BackupTest, RestoreRefusesWhileAnotherProgramHasTheFolderOpenAndNamesIt)
{
    const QString archive = backup();
    // Taken before the connection below opens, so the later comparison shows the refused restore
    // wrote nothing.
    const QMap<QString, QByteArray> folder = folderBytes();
    {
        db::Connection open;
        // The test process itself holds the application database open, so the refusal is expected
        // to name this process by its pid.
        OpenJetDatabase(open, QDir(data()).filePath(ApplicationDatabaseFile), SystemDatabasePassword);
        const AdminResult refused = run({QStringLiteral("restore"), archive, QStringLiteral("--data"), data()});
        EXPECT_EQ(refused.exitCode, 1);
        const QString self = QStringLiteral("进程 %1").arg(QCoreApplication::applicationPid());
        EXPECT_TRUE(refused.err.contains(self)) << refused.err.toStdString();
        EXPECT_TRUE(refused.err.contains(QStringLiteral("请先关闭"))) << refused.err.toStdString();
    }
    // The connection closed at the end of the block, so the same restore now succeeds.
    EXPECT_EQ(folderBytes(), folder);
    EXPECT_EQ(run({QStringLiteral("restore"), archive, QStringLiteral("--data"), data()}).exitCode, 0);
}

TEST_F(BackupTest, AFullDiskLeavesOnlyTheEarlierArchivesAndKeepRemovesTheOldest)
{
    const QString first = backup();
    // A 40000-byte cap on files the child writes makes this second archive fail part way through.
    const AdminResult full = run({QStringLiteral("backup"), QStringLiteral("--data"), data(), QStringLiteral("--to"), backups()},
                         {}, 40000);
    EXPECT_EQ(full.exitCode, 1);
    // A size limit stands for the full disk here: its own reason, in Chinese, naming the archive.
    EXPECT_TRUE(full.err.contains(QStringLiteral("文件超过了允许的大小")) && full.err.contains(backups()))
        << full.err.toStdString();
    // Only the first archive remains; the failed backup leaves no partial file behind.
    EXPECT_EQ(QDir(backups()).entryList(QDir::Files), QStringList{QFileInfo(first).fileName()});

    QStringList made{first};
    // Three more backups with --keep 2 must leave only the two newest, made[2] and made[3]; the
    // first archive and made[1] are removed.
    for (int i = 0; i < 3; ++i)
        made.append(run({QStringLiteral("backup"), QStringLiteral("--data"), data(), QStringLiteral("--to"), backups(),
                         QStringLiteral("--keep"), QStringLiteral("2")})
                        .out.trimmed());
    QStringList left = QDir(backups()).entryList(QDir::Files);
    QStringList expected{QFileInfo(made[2]).fileName(), QFileInfo(made[3]).fileName()};
    // Both lists are sorted so the comparison does not depend on listing order.
    left.sort();
    expected.sort();
    EXPECT_EQ(left, expected);
}

TEST_F(BackupTest, CheckFindsEveryBrokenRuleOfTheBooks)
{
    // The untouched demo folder must check clean with exit 0; otherwise a case could pass on a
    // fault that was already there.
    const AdminResult clean = check(data());
    ASSERT_EQ(clean.exitCode, 0) << clean.out.toStdString() << clean.err.toStdString();

    // Subquery for the smallest rowid of NM_001 with a non-empty YZXM. The two lease cases use it
    // to change exactly one such row.
    const QString aLetStall = QStringLiteral("(SELECT min(rowid) FROM NM_001 WHERE YZXM <> '')");
    const struct
    {
        const char* what;
        QString file;
        QStringList statements;
        QString said;
    } cases[] = {
        {"receipt line without its receipt", ApplicationDatabaseFile,
         {QStringLiteral("INSERT INTO NM_010 (PJBH, FYMC, JE) VALUES ('无此票', '租金', 100)")},
         QStringLiteral("收据明细没有对应的收款收据：共 1 处（票据编号 无此票）")},
        {"invoice line without its invoice", ApplicationDatabaseFile,
         {QStringLiteral("INSERT INTO NM_013 (PJBH, FWXM, JE) VALUES ('无此票', '租金', 100)")},
         QStringLiteral("发票明细没有对应的统一发票")},
        {"receipt for no stall", ApplicationDatabaseFile,
         {QStringLiteral("INSERT INTO NM_009 (PJBH, SSGQ, TWBH) VALUES ('X1', '无此管区', '1')")},
         QStringLiteral("收款收据开给了不存在的摊位：共 1 处（票据编号 X1（管区 无此管区 摊位 1））")},
        {"invoice for no stall", ApplicationDatabaseFile,
         {QStringLiteral("INSERT INTO NM_012 (PJBH, SSGQ, TWBH) VALUES ('X1', '无此管区', '1')")},
         QStringLiteral("统一发票开给了不存在的摊位")},
        {"five lines on a receipt", ApplicationDatabaseFile,
         {QStringLiteral("INSERT INTO NM_009 (PJBH, SSGQ, TWBH) SELECT 'X2', SSGQ, TWBH FROM NM_001 LIMIT 1"),
          QStringLiteral("INSERT INTO NM_010 (PJBH, JE) VALUES ('X2', 1), ('X2', 1), ('X2', 1), ('X2', 1), ('X2', 1)")},
         QStringLiteral("收款收据的费用明细超过每张 4 行：共 1 处（票据编号 X2 有 5 行）")},
        {"four lines on an invoice", ApplicationDatabaseFile,
         {QStringLiteral("INSERT INTO NM_012 (PJBH, SSGQ, TWBH) SELECT 'X3', SSGQ, TWBH FROM NM_001 LIMIT 1"),
          QStringLiteral("INSERT INTO NM_013 (PJBH, JE) VALUES ('X3', 1), ('X3', 1), ('X3', 1), ('X3', 1)")},
         QStringLiteral("统一发票的服务明细超过每张 3 行")},
        {"a fraction of a fen", ApplicationDatabaseFile,
         {QStringLiteral("UPDATE NM_010 SET JE = 12.345 WHERE rowid = (SELECT min(rowid) FROM NM_010)")},
         QStringLiteral("表 NM_010 的金额字段 JE 有超过两位小数的金额：共 1 处（12.345）")},
        {"a lease ending before it starts", ApplicationDatabaseFile,
         {QStringLiteral("UPDATE NM_001 SET KSRQ = '2024-05-01', JSRQ = '2024-01-01' WHERE rowid = ") + aLetStall},
         QStringLiteral("租约的结束日期早于开始日期：共 1 处")},
        {"a let stall without its end", ApplicationDatabaseFile,
         {QStringLiteral("UPDATE NM_001 SET JSRQ = NULL WHERE rowid = ") + aLetStall},
         QStringLiteral("已出租的摊位没有租约的开始或结束日期：共 1 处")},
        {"two users of one name", SystemDatabaseFile,
         {QStringLiteral("DROP INDEX Users_UserName"),
          QStringLiteral("INSERT INTO Users (UserName, PassWord, UserType) VALUES ('操作员', 'x', '操作员级')")},
         QStringLiteral("用户名重复（登录时无法分辨是哪一位用户）：共 1 处（操作员）")},
        {"a data set without its table", SystemDatabaseFile,
         {QStringLiteral("INSERT INTO DD_SET (数据集标识, 数据集名称) VALUES ('NM_099', '无表')")},
         QStringLiteral("数据字典中的数据集在应用数据库中没有对应的表：共 1 处（数据集 NM_099）")},
        {"an item without its column", SystemDatabaseFile,
         {QStringLiteral("UPDATE DD_FLD SET 数据项标识 = 'NOSUCH' WHERE 数据集标识 = 'NM_003' AND 数据项序号 = 1")},
         QStringLiteral("数据字典中的数据项在表中没有对应的字段：共 1 处（数据集 NM_003 的数据项 NOSUCH）")},
    };
    // Each case starts from fresh copies of the demo databases, so exactly one fault is present.
    // check must exit with 3, report that fault's text and count one problem.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::copyDatabases(test::demoDataFolder(), data());
        execute(data(), c.file, c.statements);
        const AdminResult found = check(data());
        EXPECT_EQ(found.exitCode, 3) << found.err.toStdString();
        EXPECT_TRUE(found.out.contains(c.said)) << found.out.toStdString();
        EXPECT_TRUE(found.out.contains(QStringLiteral("发现 1 个问题"))) << found.out.toStdString();
    }
}

TEST_F(BackupTest, CheckReportsADamagedFileInChinese)
{
    QFile file(QDir(data()).filePath(ApplicationDatabaseFile));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Overwrites 4096 bytes from the middle of the file with a repeated byte, leaving the file's
    // start intact.
    file.seek(file.size() / 2);
    file.write(QByteArray(4096, '\x55'));
    file.close();
    const AdminResult found = check(data());
    // A damaged file gets the same exit code 3 as the rule findings, and the report names the
    // file.
    EXPECT_EQ(found.exitCode, 3) << found.err.toStdString();
    EXPECT_TRUE(found.out.contains(ApplicationDatabaseFile)) << found.out.toStdString();
    EXPECT_TRUE(found.out.contains(QStringLiteral("损坏"))) << found.out.toStdString();
}
