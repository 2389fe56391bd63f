/*
 * Tests the extraction of a date period from the application database into a copy of the template,
 * written as Varnolt.MDB in a chosen folder. The fixture seeds a few code rows and dated rows on
 * four days around March 2005. The tests then compare each table's row count with expected(): for
 * the inclusive bounds, for a failure, a cancel or a full disk that must leave the older copy
 * alone, for a save by a second process during the read, and for leftovers of killed runs. They
 * also cover a damaged template, the refusal of the data and program folders, and the window's
 * prompts and progress.
 */
#include "app/DesktopDataFolder.h"

#include "app/Database.h"
#include "app/Folders.h"
#include "market/DataExtraction.h"
#include "market/MarketNames.h"
#include "market/forms/TJDBDataForm.h"
#include "platform/db/ConnectionString.h"
#include "platform/error/AppError.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace dorvex;
using namespace dorvex::market;

namespace {

// The seed's market with receipts and invoices around March 2005, the template beside the
// program, and a folder to extract into.
class DataExtractionTest : public DesktopDataFolder
{
protected:
    // The template is copied beside the program before the database opens, because extract() and
    // extractionTemplate() look for it in programFolder().
    void SetUp() override
    {
        DesktopDataFolder::SetUp();
        SysParam.DataPath = dataFolder.path() + QLatin1Char('/');
        ASSERT_TRUE(QFile::copy(dataFile(TemplateDatabaseFile), program.path() + TemplateDatabaseFile));
        openApplicationDatabase();
        // Quotes are doubled in the SQL, so the stored area and name each hold one apostrophe. The
        // value test at the end checks that it survives the copy, as do the four decimals of
        // 1234.5678.
        app(QStringLiteral("INSERT INTO NM_007 (XH, GQMC) VALUES (1, 'O''区')"));
        app(QStringLiteral("INSERT INTO NM_001 (SSGQ, TWBH, YZJG) VALUES ('O''区', '1', 1234.5678)"));
        app(QStringLiteral(
            "INSERT INTO NM_014 (SSGQ, SFZH, XM, SFXH) VALUES ('O''区', '1', 'O''Brien', '是')"));
        // Rowids far apart: the copy steps over the gap between them.
        app(QStringLiteral(
            "INSERT INTO NM_008 (rowid, FYMC) VALUES (1, '卫生费'), (4611686018427387904, '远处')"));
        // Two days inside March and one on each side of it, so each case can show whether an end
        // is included. March 1 to 31 takes P1 and P2 only.
        const QStringList days{QStringLiteral("2005-02-28"), QStringLiteral("2005-03-01"),
                               QStringLiteral("2005-03-31"), QStringLiteral("2005-04-01")};
        for (int i = 0; i < days.size(); ++i) {
            const QString number = QStringLiteral("P%1").arg(i);
            app(QStringLiteral("INSERT INTO NM_009 (PJBH, KPRQ) VALUES (?, ?)"), {number, days[i]});
            // Two rows per number in NM_010, which is why expected() gives that table twice the
            // dated count.
            app(QStringLiteral("INSERT INTO NM_010 (PJBH, KPRQ, JE) VALUES (?, ?, 10), (?, ?, 20)"),
                {number, days[i], number, days[i]});
            app(QStringLiteral("INSERT INTO NM_012 (PJBH, KPRQ) VALUES (?, ?)"), {number, days[i]});
            app(QStringLiteral("INSERT INTO NM_013 (PJBH, KPRQ) VALUES (?, ?)"), {number, days[i]});
        }
    }

    // The file the extraction writes inside the `into` folder, used both for removal and for
    // counting.
    QString target() const { return extractionTarget(into.path()); }

    // Reads through the application connection with the template found beside the program. The
    // default monitor is empty.
    ExtractionResult extract(const QDate& from, const QDate& to, const ExtractionMonitor& monitor = {})
    {
        return extractPeriod(modules.UserADOConnection, extractionTemplate(programFolder()), into.path(),
                             from, to, monitor);
    }

    // Row counts of a file's twelve tables, in extraction order.
    static QList<qint64> counts(const QString& file)
    {
        // Opens a written copy with the system password and counts each table in extractedTables()
        // order, which is the order expected() lists.
        db::Connection connection;
        OpenJetDatabase(connection, file, SystemDatabasePassword);
        QList<qint64> result;
        for (const ExtractedTable& table : extractedTables()) {
            auto count = connection.prepare(QStringLiteral("SELECT COUNT(*) FROM ") + table.name);
            count->step();
            result.append(count->integer(0));
        }
        return result;
    }

    // Hidden files are listed too, so a leftover temporary or journal file makes the comparison
    // fail.
    QStringList filesInto() const { return QDir(into.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir into;
};

// Copied rows: NM_001, 003, 004, 007, 008, 009, 010, 011, 012, 013, 014, 015.
QList<qint64> expected(qint64 dated)
{
    // For dated = 2 this gives {1,0,0,1,2,2,4,0,2,2,1,0}. The code tables are copied whole
    // whatever the period, with NM_008's two far-apart rows.
    return {1, 0, 0, 1, 2, dated, 2 * dated, 0, dated, dated, 1, 0};
}

} // namespace

TEST_F(DataExtractionTest, CopiesEveryCodeTableAndTheDatedRowsOfTheInclusivePeriod)
{
    // Each case gives the period and how many of the four numbers P0–P3 fall inside it.
    const struct
    {
        QDate from, to;
        qint64 dated;
    } cases[] = {
        {QDate(2005, 3, 1), QDate(2005, 3, 31), 2}, // both ends included
        {QDate(2005, 3, 1), QDate(2005, 3, 1), 1},  // one day
        {QDate(2005, 4, 2), QDate(2005, 3, 1), 0},  // reversed: none of the dated rows
        {QDate(2000, 1, 1), QDate(2035, 12, 31), 4},
    };
    // The target is removed first, so the counts come from this run alone and not from an earlier
    // one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from.toString(Qt::ISODate).toStdString() + " - " +
                     c.to.toString(Qt::ISODate).toStdString());
        QFile::remove(target());
        const ExtractionResult result = extract(c.from, c.to);
        EXPECT_FALSE(result.cancelled);
        EXPECT_EQ(result.rowsCopied, expected(c.dated));
        EXPECT_EQ(counts(target()), expected(c.dated));
        // Only the finished file may remain in the folder, with no temporary or journal beside it.
        EXPECT_EQ(filesInto(), QStringList{ApplicationDatabaseFile});
    }
    // Values arrive as they were: money to the ten-thousandth, quotes in text.
    db::Connection copy;
    OpenJetDatabase(copy, target(), SystemDatabasePassword);
    auto row = copy.prepare(QStringLiteral("SELECT S.SSGQ, S.YZJG, A.XM FROM NM_001 S, NM_014 A"));
    ASSERT_TRUE(row->step());
    EXPECT_EQ(row->text(0), QStringLiteral("O'区"));
    EXPECT_EQ(row->text(1), QStringLiteral("1234.5678"));
    EXPECT_EQ(row->text(2), QStringLiteral("O'Brien"));
}

// A one-day extraction first leaves an older copy, holding expected(1), that the failures below
// must not touch.
TEST_F(DataExtractionTest, AFailureOrACancelLeavesTheOlderCopyAndNoNewFile)
{
    extract(QDate(2005, 3, 1), QDate(2005, 3, 1));
    const QList<qint64> older = counts(target());

    // A template without the receipt lines fails at that table, after six complete ones.
    {
        db::Connection templateFile;
        OpenJetDatabase(templateFile, program.path() + TemplateDatabaseFile, SystemDatabasePassword);
        // With NM_010 gone from the template, the extraction has a table it cannot fill.
        templateFile.execute(QStringLiteral("DROP VIEW SQL_NM_009"));
        templateFile.execute(QStringLiteral("DROP TABLE NM_010"));
    }
    // Reaching ADD_FAILURE means the extraction did not throw. The message must name the table and
    // say that the existing Varnolt.MDB is unchanged.
    try {
        extract(QDate(2000, 1, 1), QDate(2035, 1, 1));
        ADD_FAILURE() << "extracted into a template without NM_010";
    } catch (const AppError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("“收据明细”（NM_010）")))
            << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(QStringLiteral("原有的Varnolt.MDB保持不变")))
            << error.message().toStdString();
    }
    EXPECT_EQ(counts(target()), older);
    EXPECT_EQ(filesInto(), QStringList{ApplicationDatabaseFile});
    // The failure must not leave a transaction open on the application connection.
    EXPECT_FALSE(modules.UserADOConnection.inTransaction());

    // A cancel in the middle.
    ASSERT_TRUE(QFile::remove(program.path() + TemplateDatabaseFile));
    // A fresh template replaces the broken one before the cancel is tried.
    ASSERT_TRUE(QFile::copy(dataFile(TemplateDatabaseFile), program.path() + TemplateDatabaseFile));
    QStringList seen;
    const ExtractionResult cancelled =
        extract(QDate(2000, 1, 1), QDate(2035, 1, 1), [&](const ExtractionProgress& p) {
            seen.append(p.tableName);
            return p.table < 6;
        });
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_EQ(seen.last(), ReceiptLineTable);
    EXPECT_EQ(counts(target()), older);
    EXPECT_EQ(filesInto(), QStringList{ApplicationDatabaseFile});

    // The same database afterwards extracts as before: nothing is left attached.
    EXPECT_EQ(extract(QDate(2000, 1, 1), QDate(2035, 1, 1)).rowsCopied, expected(4));
}

TEST_F(DataExtractionTest, AFullDiskIsAClearMessageAndKeepsTheOlderCopy)
{
    extract(QDate(2005, 3, 1), QDate(2005, 3, 1));
    const QList<qint64> older = counts(target());
    // Adds 400 names with 200-character addresses, so the copied rows are larger than the
    // file-size limit set below allows.
    app(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
        "INSERT INTO NM_014 (SSGQ, SFZH, XM, LXDZ) SELECT 'O''区', i, '某', printf('%.200c', 'x') FROM n"));

    // A file size limit stands for a full disk: the template fits, the copied rows do not.
    rlimit original{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &original), 0);
    // With SIGXFSZ ignored, a write past RLIMIT_FSIZE fails with an error instead of ending the
    // test process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = original;
    // Room for the template plus 8192 bytes: the template copy fits and the extra names do not.
    tight.rlim_cur = rlim_t(QFileInfo(program.path() + TemplateDatabaseFile).size() + 8192);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    QString message;
    try {
        extract(QDate(2000, 1, 1), QDate(2035, 1, 1));
    } catch (const AppError& error) {
        message = error.message();
    }
    // The limit and the signal handler are restored before any assertion, so the checks and later
    // tests do not run under the limit.
    setrlimit(RLIMIT_FSIZE, &original);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_TRUE(message.startsWith(QStringLiteral("数据提取没有完成"))) << message.toStdString();
    // The folder chosen could take no more, not the data folder it was read from; the system's
    // reason, not the engine's bare "disk I/O error".
    EXPECT_TRUE(message.contains(QStringLiteral("文件超过了允许的大小")) &&
                message.contains(QDir::toNativeSeparators(into.path())) && !message.contains(dataFolder.path()))
        << message.toStdString();
    EXPECT_EQ(counts(target()), older);
    EXPECT_EQ(filesInto(), QStringList{ApplicationDatabaseFile});
}

// The test checks that the copy reflects the data as it was when reading began, not a save made
// during the read.
TEST_F(DataExtractionTest, AnotherProgramSavesWhileTheExtractionReadsAndTheCopyKeepsItsSnapshot)
{
    // A second program saves into the data folder while the extraction is under way.
    int exitCode = -1;
    qint64 waited = -1;
    QString errors;
    const auto saveElsewhere = [&](const ExtractionProgress& progress) {
        // Runs the second program once only, at the first table's progress report; exitCode stops
        // it running again.
        if (progress.table != 0 || exitCode != -1)
            return true;
        QProcess admin;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // DORVEX_HOME is set to the program folder for the child process only.
        environment.insert(QStringLiteral("DORVEX_HOME"), program.path());
        admin.setProcessEnvironment(environment);
        QElapsedTimer clock;
        clock.start();
        admin.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/dorvex-admin"),
                    {QStringLiteral("sql"), QStringLiteral("--data"), dataFolder.path(), QStringLiteral("-")});
        // The statement is written to the child's standard input, and the channel is closed so the
        // child sees its end.
        admin.write("UPDATE NM_014 SET XM = '王五' WHERE XM = 'O''Brien';");
        admin.closeWriteChannel();
        EXPECT_TRUE(admin.waitForFinished(60000));
        waited = clock.elapsed();
        exitCode = admin.exitCode();
        errors = QString::fromUtf8(admin.readAllStandardError());
        return true;
    };
    EXPECT_EQ(extract(QDate(2000, 1, 1), QDate(2035, 1, 1), saveElsewhere).rowsCopied, expected(4));

    // The child's standard error is shown if it exits with a failure.
    EXPECT_EQ(exitCode, 0) << errors.toStdString();
    // Well inside the wait for a lock, which it did not need.
    EXPECT_LT(waited, 5000) << waited;
    auto saved = modules.UserADOConnection.prepare(QStringLiteral("SELECT XM FROM NM_014"));
    ASSERT_TRUE(saved->step());
    EXPECT_EQ(saved->text(0), QStringLiteral("王五"));
    db::Connection copy;
    OpenJetDatabase(copy, target(), SystemDatabasePassword);
    auto copied = copy.prepare(QStringLiteral("SELECT XM FROM NM_014"));
    ASSERT_TRUE(copied->step());
    // The database holds the new name while the copy keeps the one from before the save.
    EXPECT_EQ(copied->text(0), QStringLiteral("O'Brien"));
}

TEST_F(DataExtractionTest, AKilledExtractionsFilesGoWithTheNextOneAndOnlyThey)
{
    // Each planted file holds 4096 bytes, so a file that is not removed shows in the listing.
    const auto put = [this](const QString& name) {
        QFile file(QDir(into.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    };
    // Temporaries are named as a Varnolt.MDB copy with sixteen lowercase hex digits. The killed
    // run's file and journal are removed, and so is a journal whose temporary is gone. The names
    // in others differ from that pattern, one only by uppercase digits, and stay.
    const QString killed = QStringLiteral("Varnolt.MDB.0123456789abcdef.tmp");
    const QString running = QStringLiteral("Varnolt.MDB.fedcba9876543210.tmp");
    const QStringList others{QStringLiteral("Varnolt.MDB.backup.tmp"), QStringLiteral("notes.tmp"),
                             QStringLiteral("Varnolt.MDB.0123456789ABCDEF.tmp")};
    for (const QString& name : QStringList{killed, killed + "-journal", running, running + "-journal",
                                           QStringLiteral("Varnolt.MDB.00000000000000aa.tmp-journal")} +
                                   others)
        put(name);
    // Another extraction still writing its copy holds it locked.
    const int held = ::open(QFile::encodeName(QDir(into.path()).filePath(running)).constData(), O_RDONLY);
    ASSERT_GE(held, 0);
    // LOCK_NB makes the assertion fail at once if the lock cannot be taken, instead of hanging.
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    extract(QDate(2005, 3, 1), QDate(2005, 3, 1));
    ::close(held);

    // The running extraction's locked file and its journal must survive. The list is sorted
    // ignoring case, because a QDir built from a path lists entries by name that way.
    QStringList left = QStringList{ApplicationDatabaseFile, running, running + "-journal"} + others;
    left.sort(Qt::CaseInsensitive);
    EXPECT_EQ(filesInto(), left);
}

TEST_F(DataExtractionTest, ADamagedTemplateIsNamedAndNothingIsLeft)
{
    QFile damaged(program.path() + TemplateDatabaseFile);
    ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
    // 4096 bytes are overwritten in the middle of the template, damaging it while keeping its
    // size.
    damaged.seek(damaged.size() / 2);
    damaged.write(QByteArray(4096, '\x5a'));
    damaged.close();
    QString message;
    try {
        extract(QDate(2005, 3, 1), QDate(2005, 3, 1));
    } catch (const AppError& error) {
        message = error.message();
    }
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(program.path() + TemplateDatabaseFile)))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("损坏"))) << message.toStdString();
    // The damaged template must leave no partial copy or temporary file in the target folder.
    EXPECT_TRUE(filesInto().isEmpty()) << filesInto().join(' ').toStdString();
}

// Each spelling checked here reaches the data or the program folder: with a trailing slash,
// through a symbolic link, with "/." or through "..". Every one must be refused with
// FolderInUseMessage.
TEST_F(DataExtractionTest, TheFoldersInUseAreRefusedAlsoThroughALinkOrDotDot)
{
    const QString data = dataFolder.path();
    const QString link = into.filePath(QStringLiteral("数据链接"));
    ASSERT_TRUE(QFile::link(data, link));
    const QString programLink = into.filePath(QStringLiteral("程序链接"));
    ASSERT_TRUE(QFile::link(program.path(), programLink));
    for (const QString& folder :
         {data, data + QStringLiteral("/"), link, link + QStringLiteral("/."),
          data + QStringLiteral("/../") + QFileInfo(data).fileName(), program.path(), programLink}) {
        try {
            checkExtractionFolder(folder, programFolder(), SysParam.DataPath);
            ADD_FAILURE() << "accepted " << folder.toStdString();
        } catch (const AppError& error) {
            EXPECT_EQ(error.message(), FolderInUseMessage) << folder.toStdString();
        }
    }
    // The extraction folder itself is accepted; a folder that does not exist throws.
    EXPECT_NO_THROW(checkExtractionFolder(into.path(), programFolder(), SysParam.DataPath));
    EXPECT_THROW(
        checkExtractionFolder(into.filePath(QStringLiteral("没有")), programFolder(), SysParam.DataPath),
        AppError);

    // A missing template is an error whose message names the path where it was looked for.
    ASSERT_TRUE(QFile::remove(program.path() + TemplateDatabaseFile));
    try {
        extractionTemplate(programFolder());
        ADD_FAILURE() << "found a template that is not there";
    } catch (const AppError& error) {
        EXPECT_TRUE(error.message().contains(program.path() + TemplateDatabaseFile))
            << error.message().toStdString();
    }
}

TEST_F(DataExtractionTest, TheWindowStartsOnTheWorkingDateAsksBeforeOverwritingAndShowsItsProgress)
{
    // The six date boxes start on the working date for both the start and the end.
    SysParam.WorkDate = QDate(2005, 3, 1);
    TTJDBDataForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("数据提取"));
    for (const auto& [box, value] :
         {std::pair{form.StartYear, 2005}, std::pair{form.StartMonth, 3}, std::pair{form.StartDay, 1},
          std::pair{form.EndYear, 2005}, std::pair{form.EndMonth, 3}, std::pair{form.EndDay, 1}})
        EXPECT_EQ(box->value(), value);

    // A cancelled folder choice does nothing.
    prompter.answerFolder(std::nullopt);
    form.BtnRun->click();
    EXPECT_FALSE(QFile::exists(target()));

    // The answers are queued in order: the folder, then Ok for the completion message.
    prompter.answerFolder(into.path()).answer(ui::Answer::Ok);
    form.BtnRun->click();
    EXPECT_EQ(prompter.messages(), QStringList{ExtractionDoneMessage});
    EXPECT_EQ(prompter.prompts(test::PromptKind::Folder).front().caption, ExtractionFolderTitle);
    EXPECT_EQ(counts(target()), expected(1));
    // After the run the progress bar is full and the run button is enabled again.
    EXPECT_EQ(form.Progress->value(), form.Progress->maximum());
    EXPECT_TRUE(form.BtnRun->isEnabled());

    // Again into the same folder: asked first; Cancel keeps the first copy.
    prompter.clear();
    // The end date is widened to March 31, so a run that goes through writes expected(2).
    form.setEndDate(QDate(2005, 3, 31));
    prompter.answerFolder(into.path()).answer(ui::Answer::Cancel);
    form.BtnRun->click();
    // Two prompts: the folder choice and the overwrite question, which Cancel answered without
    // writing.
    ASSERT_EQ(prompter.prompts().size(), 2);
    EXPECT_EQ(prompter.prompts()[1].text,
              QStringLiteral("该目录下已存在“Varnolt.MDB”文件，继续操作将会覆盖该文件，继续吗？"));
    EXPECT_EQ(prompter.prompts()[1].caption, QStringLiteral("提示信息"));
    EXPECT_EQ(prompter.prompts()[1].buttons, ui::Buttons::OkCancel);
    EXPECT_EQ(counts(target()), expected(1));
    // Folder, Ok to overwrite, Ok to the completion message.
    prompter.answerFolder(into.path()).answer(ui::Answer::Ok).answer(ui::Answer::Ok);
    form.BtnRun->click();
    EXPECT_EQ(counts(target()), expected(2));

    // A day the month does not have is refused before anything is written.
    form.setStartDate(QDate(2005, 2, 28));
    // February 30 is refused by name before any file is touched, so the counts stay at
    // expected(2).
    form.StartDay->setValue(30);
    prompter.answerFolder(into.path()).answer(ui::Answer::Ok);
    form.BtnRun->click();
    EXPECT_EQ(prompter.prompts().back().text, QStringLiteral("起始日期2005年2月30日不存在，请改正。"));
    EXPECT_EQ(counts(target()), expected(2));

    // The data folder is refused.
    form.StartDay->setValue(28);
    const auto asked = prompter.prompts().size();
    prompter.answerFolder(dataFolder.path()).answer(ui::Answer::Ok);
    form.BtnRun->click();
    // The folder prompt and the refusal: the data folder is turned down after being chosen.
    ASSERT_EQ(prompter.prompts().size(), asked + 2);
    EXPECT_EQ(prompter.prompts().back().text, FolderInUseMessage);
    EXPECT_EQ(counts(target()), expected(2));
}
