// Runs the built dorvex-admin as an administrator would, with the program folder
// (DORVEX_HOME) in a temporary folder.
#include "app/DatabaseFiles.h"
#include "platform/text/GbCodec.h"
#include "support/PdfText.h"
#include "support/ReadOnlyFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/resource.h>

namespace {

// What one run of the program left: its exit code, or -1 when it did not exit normally, and its
// standard output and error decoded as UTF-8.
struct AdminRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Each test gets a new temporary home folder, removed with the fixture, so no test sees another
// test's databases.
class AdminTest : public ::testing::Test
{
protected:
    // The tests sit in build/tests, the programs in build/bin.
    static QString adminProgram()
    {
        return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin/dorvex-admin"));
    }

    // Starts the program with DORVEX_HOME set to the test's home and writes the input to its
    // standard input. Closing that channel lets a program reading to the end stop. It then waits
    // up to 120000 ms. The child-process modifier runs in the forked child just before exec, and
    // it copies both settings when run() is called, so a test may change them between runs.
    AdminRun run(const QStringList& arguments, const QByteArray& input = {}) const
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DORVEX_HOME"), home.path());
        process.setProcessEnvironment(environment);
        process.setChildProcessModifier([dropOverride = withoutWriteOverride, sizeLimit = fileSizeLimit] {
            // An administrator's rights would write past a read-only folder's permission bits.
            if (dropOverride)
                ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
            if (sizeLimit > 0) {
                // Soft and hard limits both equal sizeLimit, so the program cannot raise its own
                // limit. An ignored signal stays ignored across exec, while a handled one reverts
                // to default, so resetting SIGXFSZ here starts the program with the default action
                // whatever this process had set.
                const rlimit limit{sizeLimit, sizeLimit};
                ::setrlimit(RLIMIT_FSIZE, &limit);
                // As a shell starts it, whatever this test program inherited.
                std::signal(SIGXFSZ, SIG_DFL);
            }
        });
        process.start(adminProgram(), arguments);
        process.write(input);
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(120000)) << process.errorString().toStdString();
        // An exit by crash or kill reads as -1, which no expected exit code equals.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // Runs the sql command with any options, then a trailing "-", with the script UTF-8 encoded on
    // standard input.
    AdminRun sql(const QString& script, const QStringList& options = {}) const
    {
        return run(QStringList{QStringLiteral("sql")} << options << QStringLiteral("-"), script.toUtf8());
    }

    // The options that point the program at the test's data folder, home/data.
    QStringList onData() const { return {QStringLiteral("--data"), data()}; }
    QString data() const { return home.filePath(QStringLiteral("data")); }

    // A failed ASSERT here returns only from this helper; the calling test keeps running.
    void initData() const
    {
        const AdminRun init = run({QStringLiteral("init"), data()});
        ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();
    }

    // Deleted with all its contents when the fixture is destroyed.
    QTemporaryDir home;
    // Runs the program without the right to write past permission bits, as a clerk runs it.
    bool withoutWriteOverride = false;
    // The largest file the program may write (ulimit -f), in bytes; 0 for no limit.
    rlim_t fileSizeLimit = 0;
};

} // namespace

// Marker is created after the first init.
TEST_F(AdminTest, InitRefusesToReplaceDatabasesWithoutForce)
{
    initData();
    ASSERT_EQ(sql(QStringLiteral("CREATE TABLE Marker (N INTEGER)"), onData()).exitCode, 0);

    // A second init without --force exits 1 with a message, and Marker still answers with zero
    // rows. Output is tab-separated: a heading line, then one line per row.
    const AdminRun refused = run({QStringLiteral("init"), data()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_FALSE(refused.err.isEmpty());
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) AS C FROM Marker"), onData()).out,
              QStringLiteral("C\n0\n"));

    // With --force the databases are replaced, so Marker is gone and selecting from it exits 1.
    EXPECT_EQ(run({QStringLiteral("init"), data(), QStringLiteral("--force")}).exitCode, 0);
    EXPECT_EQ(sql(QStringLiteral("SELECT * FROM Marker"), onData()).exitCode, 1);
}

TEST_F(AdminTest, SqlPrintsTheLastSelectUnderAHeadingWithMacrosOfTheGivenDate)
{
    initData();
    // The ";" inside '甲;乙' does not split the statement. The macro ~日期~ becomes the --date value
    // as eight digits with no separators; that text sorts before 甲, so its row prints first, with
    // its NULL date and money as empty fields.
    const AdminRun result = sql(QStringLiteral("CREATE TABLE T (N VARCHAR(10), D DATE, M MONEY);\n"
                                               "INSERT INTO T VALUES ('甲;乙', #2005/03/08#, 12.5);\n"
                                               "INSERT INTO T VALUES ('~日期~', NULL, NULL);\n"
                                               "SELECT N, D, M FROM T ORDER BY N"),
                                onData() << QStringLiteral("--date") << QStringLiteral("2005-03-01"));

    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, QStringLiteral("N\tD\tM\n20050301\t\t\n甲;乙\t2005-03-08\t12.5\n"));
}

TEST_F(AdminTest, SqlKindsPrintsEachColumnsKindUnderTheHeading)
{
    initData();
    // With --kinds, a second line names each column's kind: VARCHAR as text and YESNO as boolean,
    // printed True. A DATETIME prints with seconds, and a date literal written with "-" and no
    // zero padding is read as well.
    const AdminRun made =
        sql(QStringLiteral("CREATE TABLE T (N VARCHAR(10), E MEMO, Q INTEGER, R FLOAT, M MONEY, D DATE, "
                           "W DATETIME, B YESNO);\n"
                           "INSERT INTO T VALUES ('a', 'memo', 2, 1.5, 0.1, #2005/03/08#, "
                           "#2005/03/08 10:30#, True);\n"
                           "INSERT INTO T VALUES ('b', NULL, 3, 2, 0.2, #2005-3-1#, NULL, False);\n"
                           "CREATE VIEW V AS SELECT N, M FROM T UNION ALL SELECT 'total', SUM(M) FROM T;\n"
                           "SELECT * FROM T WHERE N = 'a'"),
            onData() << QStringLiteral("--kinds"));
    EXPECT_EQ(made.exitCode, 0) << made.err.toStdString();
    EXPECT_EQ(made.out, QStringLiteral("N\tE\tQ\tR\tM\tD\tW\tB\n"
                                       "text\tmemo\tinteger\tfloat\tmoney\tdate\tdatetime\tboolean\n"
                                       "a\tmemo\t2\t1.5\t0.1\t2005-03-08\t2005-03-08 10:30:00\tTrue\n"));

    // Kinds of computed columns: COUNT is integer, SUM of money stays money, MAX of a date stays
    // date, and Q * R is float. The groups are 2 × 1.5 = 3 and 3 × 2 = 6, printed in that order by
    // X.
    const AdminRun grouped = sql(QStringLiteral("SELECT COUNT(*) AS C, SUM(M) AS S, MAX(D) AS L, Q * R AS X "
                                                "FROM T GROUP BY Q * R ORDER BY X"),
                                 onData() << QStringLiteral("--kinds"));
    EXPECT_EQ(grouped.out, QStringLiteral("C\tS\tL\tX\ninteger\tmoney\tdate\tfloat\n"
                                          "1\t0.1\t2005-03-08\t3\n1\t0.2\t2005-03-01\t6\n"));

    // Through a view built with UNION ALL, the kinds are still text and money, and the total row
    // sums 0.1 + 0.2 to exactly 0.3.
    const AdminRun view = sql(QStringLiteral("SELECT * FROM V"), onData() << QStringLiteral("--kinds"));
    EXPECT_EQ(view.out, QStringLiteral("N\tM\ntext\tmoney\na\t0.1\nb\t0.2\ntotal\t0.3\n"));
}

TEST_F(AdminTest, SqlFindsTheDataFolderThroughShellDesktopIni)
{
    initData();
    // With no --data, the program must find the data folder through ShellDesktop.ini in
    // DORVEX_HOME. The file is written here GB-encoded with CRLF line ends.
    QFile ini(home.filePath(QStringLiteral("ShellDesktop.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(dorvex::text::encodeGb(QStringLiteral("[系统配置]\r\n数据路径=%1\r\n").arg(data())));
    ini.close();

    const AdminRun result = sql(QStringLiteral("SELECT 1 AS One"));

    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, QStringLiteral("One\n1\n"));
}

TEST_F(AdminTest, FailingStatementExitsOneWithTheEnginesMessageKeepingEarlierStatements)
{
    initData();
    // The third statement names a missing table. The run exits 1 with the engine's message and
    // prints nothing. The first two statements stay committed, and the last never runs, so T holds
    // only 1.
    const AdminRun failed = sql(QStringLiteral("CREATE TABLE T (N INTEGER); INSERT INTO T VALUES (1);"
                                               "INSERT INTO Missing VALUES (2); INSERT INTO T VALUES (3)"),
                                onData());

    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_TRUE(failed.err.contains(QStringLiteral("no such table: Missing"))) << failed.err.toStdString();
    EXPECT_TRUE(failed.out.isEmpty());
    EXPECT_EQ(sql(QStringLiteral("SELECT N FROM T"), onData()).out, QStringLiteral("N\n1\n"));
}

TEST_F(AdminTest, CommandLineMistakesExitTwoAndHelpExitsZero)
{
    // Usage mistakes exit 2 with a message on standard error: no command, an unknown command, init
    // with no folder, a date February does not have, and an unknown option.
    for (const QStringList& arguments :
         {QStringList{}, QStringList{QStringLiteral("frobnicate")}, QStringList{QStringLiteral("init")},
          QStringList{QStringLiteral("sql"), QStringLiteral("--date"), QStringLiteral("2005-02-30"),
                      QStringLiteral("-")},
          QStringList{QStringLiteral("sql"), QStringLiteral("--bogus"), QStringLiteral("-")}}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const AdminRun result = run(arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_FALSE(result.err.isEmpty());
    }
    // --help, alone or after a command, exits 0 and prints the usage text on standard output.
    for (const QStringList& arguments : {QStringList{QStringLiteral("--help")},
                                         QStringList{QStringLiteral("init"), QStringLiteral("--help")},
                                         QStringList{QStringLiteral("sql"), QStringLiteral("--help")}}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const AdminRun result = run(arguments);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_TRUE(result.out.startsWith(QStringLiteral("Usage: dorvex-admin"))) << result.out.toStdString();
    }
}

TEST_F(AdminTest, AtomicScriptsAreAllOrNothingAndTheHelpSaysHowTransactionsGo)
{
    initData();
    ASSERT_EQ(sql(QStringLiteral("CREATE TABLE T (N INTEGER)"), onData()).exitCode, 0);
    const QString script = QStringLiteral("INSERT INTO T VALUES (1); INSERT INTO Missing VALUES (2)");

    // With --atomic, the failure rolls back the whole script, so the first INSERT is gone too, and
    // the message mentions the rollback.
    const AdminRun atomic = sql(script, onData() << QStringLiteral("--atomic"));
    EXPECT_EQ(atomic.exitCode, 1);
    EXPECT_TRUE(atomic.err.contains(QStringLiteral("回滚"))) << atomic.err.toStdString();
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) AS C FROM T"), onData()).out, QStringLiteral("C\n0\n"));

    // Without --atomic, the first INSERT stays committed and T counts 1.
    EXPECT_EQ(sql(script, onData()).exitCode, 1);
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) AS C FROM T"), onData()).out, QStringLiteral("C\n1\n"));

    // The sql help must name --atomic and say how statements commit without it.
    const QString help = run({QStringLiteral("sql"), QStringLiteral("--help")}).out;
    EXPECT_TRUE(help.contains(QStringLiteral("--atomic")));
    EXPECT_TRUE(help.contains(QStringLiteral("each statement commits on its own")));
}

TEST_F(AdminTest, AScriptInNeitherEncodingIsRefusedBeforeAnythingRuns)
{
    initData();
    // The script is made of a UTF-8 part, a GB-encoded part and a final byte string; as the test
    // name says, it is in neither encoding. The refusal must name GB18030 and come before any
    // statement runs, so T never exists.
    const QByteArray mixed = QStringLiteral("CREATE TABLE T (N VARCHAR(9)); -- 说明\n").toUtf8() +
                             dorvex::text::encodeGb(QStringLiteral("INSERT INTO T VALUES ('张');\n")) + "\xAD'";
    const AdminRun refused = run({QStringLiteral("sql"), QStringLiteral("--data"), data(), QStringLiteral("-")}, mixed);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("GB18030"))) << refused.err.toStdString();
    EXPECT_EQ(sql(QStringLiteral("SELECT * FROM T"), onData()).exitCode, 1) << "nothing ran";
}

TEST_F(AdminTest, InitForceOverAHotJournalGivesSoundDatabases)
{
    initData();
    const QString varnolt = QDir(data()).filePath(QStringLiteral("Varnolt.MDB"));
    // The journal of a write that a crash cut short, made by the command line engine and kept
    // aside; then set beside the database and in the place of a deleted one.
    ASSERT_EQ(sql(QStringLiteral("CREATE TABLE Big (T VARCHAR(200))"), onData()).exitCode, 0);
    // 3000 rows of 150 characters each, from printf('%0150d', I) zero-padding I, give the DELETE
    // below many pages to journal.
    ASSERT_EQ(sql(QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I+1 FROM N WHERE I<3000) "
                                 "INSERT INTO Big SELECT printf('%0150d', I) FROM N"),
                  onData())
                  .exitCode,
              0);
    QProcess crash;
    // With the DELETE journal mode and a two-page cache, the open transaction leaves a -journal
    // file on disk. .shell copies that file aside before ROLLBACK removes it.
    crash.start(QStringLiteral("sh"),
                {QStringLiteral("-c"),
                 QStringLiteral("printf \"PRAGMA key='%1';\\nPRAGMA journal_mode=DELETE;\\nPRAGMA cache_size=2;\\nBEGIN;\\nDELETE FROM Big;\\n"
                                ".shell cp '%2-journal' '%2.saved'\\nROLLBACK;\\n\" | sqlcipher '%2'")
                     .arg(dorvex::SystemDatabasePassword, varnolt)});
    ASSERT_TRUE(crash.waitForFinished(60000));
    // Without the saved journal, for example where sqlcipher is missing, the test is skipped
    // rather than failed.
    if (!QFile::exists(varnolt + QStringLiteral(".saved"))) {
        GTEST_SKIP() << "no journal was written: " << crash.readAllStandardError().toStdString();
    }

    // The saved journal is placed first beside the live database, then beside the place of a
    // deleted one. In both cases init --force must leave a database that passes integrity_check.
    for (const bool keepDatabase : {true, false}) {
        SCOPED_TRACE(keepDatabase ? "journal beside the database" : "journal of a deleted database");
        if (!keepDatabase) {
            ASSERT_TRUE(QFile::remove(varnolt));
        }
        QFile::remove(varnolt + QStringLiteral("-journal"));
        ASSERT_TRUE(QFile::copy(varnolt + QStringLiteral(".saved"), varnolt + QStringLiteral("-journal")));
        const AdminRun init = run({QStringLiteral("init"), data(), QStringLiteral("--force")});
        ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();
        QProcess check;
        check.start(QStringLiteral("sqlcipher"), {varnolt});
        check.write(QStringLiteral("PRAGMA key='%1';\nPRAGMA integrity_check;\n")
                        .arg(dorvex::SystemDatabasePassword)
                        .toUtf8());
        check.closeWriteChannel();
        ASSERT_TRUE(check.waitForFinished(60000));
        // integrity_check prints "ok" last for a sound database, so only the last output line is
        // compared.
        EXPECT_EQ(check.readAllStandardOutput().trimmed().split('\n').last(), "ok")
            << check.readAllStandardError().toStdString();
        EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) AS C FROM NM_001"), onData()).exitCode, 0);
    }
}

TEST_F(AdminTest, ExportWritesTheFilteredSetUnderItsCaptionsAndRefusesBadRequests)
{
    // On the demo data, the filter below selects exactly one stall.
    const AdminRun init = run({QStringLiteral("init"), data(), QStringLiteral("--demo")});
    ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();
    const QString file = home.filePath(QStringLiteral("stalls.txt"));
    const AdminRun exported =
        run({QStringLiteral("export"), QStringLiteral("--data"), data(), QStringLiteral("--filter"),
             QStringLiteral("SSGQ='副食区' AND TWBH='1'"), QStringLiteral("NM_001"), file});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    QFile text(file);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    // The file is GB-encoded with CRLF line ends. The CRLF after the last line makes the split
    // yield an empty fourth element.
    const QStringList lines = dorvex::text::decodeGb(text.readAll()).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4) << lines.join(u'|').toStdString(); // headings, empty line, one row, end
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("所属管区\t摊位编号\t")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("副食区\t1\t")));

    // Each refused request must exit 1. The message names the unknown set, the file in a missing
    // folder, or the supported .xlsx for an unsupported .pdf; the bad filter only has to exit 1.
    const struct
    {
        QStringList arguments;
        const char* says;
    } refused[] = {
        {{QStringLiteral("NO_SUCH_SET"), home.filePath(QStringLiteral("x.htm"))}, "NO_SUCH_SET"},
        {{QStringLiteral("--filter"), QStringLiteral("SSGQ = = 1"), QStringLiteral("NM_001"),
          home.filePath(QStringLiteral("x.htm"))},
         ""},
        {{QStringLiteral("NM_001"), home.filePath(QStringLiteral("no/folder/x.htm"))}, "x.htm"},
        {{QStringLiteral("NM_001"), home.filePath(QStringLiteral("x.pdf"))}, ".xlsx"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.arguments.join(u' ').toStdString());
        const AdminRun result =
            run(QStringList{QStringLiteral("export"), QStringLiteral("--data"), data()} << r.arguments);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(r.says))) << result.err.toStdString();
    }
    // None of the refused requests may leave x.htm behind.
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("x.htm"))));
}

TEST_F(AdminTest, ChartDrawsAStatementsResultAsPictureOrPdfAndRefusesBadRequests)
{
    const AdminRun init = run({QStringLiteral("init"), data(), QStringLiteral("--demo")});
    ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();
    const QString sql = QStringLiteral("SELECT * FROM TX_SQL_HY");
    const QString png = home.filePath(QStringLiteral("pie.png"));
    // --kind 2 with --labels writes pie.png, which must be 1100 × 770 pixels.
    const AdminRun pie = run({QStringLiteral("chart"), QStringLiteral("--data"), data(), QStringLiteral("--kind"),
                              QStringLiteral("2"), QStringLiteral("--labels"), sql, png});
    ASSERT_EQ(pie.exitCode, 0) << pie.err.toStdString();
    const QImage picture(png);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(1100, 770));
    // Coloured slices fill a good part of the picture.
    int coloured = 0;
    // Every seventh pixel each way is sampled: 158 columns by 110 rows, or 17380 samples. More
    // than 1000 of them, about 6 %, must have saturation above 100.
    for (int y = 0; y < picture.height(); y += 7)
        for (int x = 0; x < picture.width(); x += 7)
            coloured += QColor(picture.pixel(x, y)).saturation() > 100 ? 1 : 0;
    EXPECT_GT(coloured, 1000);

    const QString pdf = home.filePath(QStringLiteral("bars.pdf"));
    // A PDF bar chart must carry the given title and a category from the data as text.
    const AdminRun bars = run({QStringLiteral("chart"), QStringLiteral("--data"), data(), QStringLiteral("--title"),
                               QStringLiteral("行业摊位数"), QStringLiteral("--kind"), QStringLiteral("1"), sql, pdf});
    ASSERT_EQ(bars.exitCode, 0) << bars.err.toStdString();
    const QString text = dorvex::test::pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("行业摊位数"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("空摊位"))) << text.toStdString();

    const struct
    {
        QStringList arguments;
        int exitCode;
        const char* says;
    } refused[] = {
        {{QStringLiteral("SELECT * FROM NoSuchTable"), home.filePath(QStringLiteral("x.png"))}, 1, "NoSuchTable"},
        {{sql, home.filePath(QStringLiteral("no/folder/x.png"))}, 1, "x.png"},
        {{QStringLiteral("--kind"), QStringLiteral("6"), sql, home.filePath(QStringLiteral("x.png"))}, 2, "--kind"},
        {{sql, home.filePath(QStringLiteral("x.bmp"))}, 2, ".png"},
        {{sql}, 2, "chart"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.arguments.join(u' ').toStdString());
        const AdminRun result =
            run(QStringList{QStringLiteral("chart"), QStringLiteral("--data"), data()} << r.arguments);
        EXPECT_EQ(result.exitCode, r.exitCode);
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(r.says))) << result.err.toStdString();
    }
    // No refused chart may leave x.png behind.
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("x.png"))));
}

TEST_F(AdminTest, ReportPrintsACatalogueReportToPdfForOneAreaOrAll)
{
    const AdminRun init = run({QStringLiteral("init"), data(), QStringLiteral("--demo")});
    ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();
    const QString all = home.filePath(QStringLiteral("all.pdf"));
    const QString one = home.filePath(QStringLiteral("one.pdf"));
    // RB01 is printed over all areas, then limited by --area to one. The one-area PDF must not
    // mention another area, and the full report's text must hold more form feeds.
    ASSERT_EQ(run({QStringLiteral("report"), QStringLiteral("--data"), data(), QStringLiteral("RB01"), all}).exitCode, 0);
    const AdminRun area = run({QStringLiteral("report"), QStringLiteral("--data"), data(), QStringLiteral("--area"),
                               QStringLiteral("蔬菜区"), QStringLiteral("RB01"), one});
    ASSERT_EQ(area.exitCode, 0) << area.err.toStdString();
    const QString allText = dorvex::test::pdfText(all);
    const QString oneText = dorvex::test::pdfText(one);
    EXPECT_TRUE(oneText.contains(QStringLiteral("摊位明细表")) && oneText.contains(QStringLiteral("蔬菜区")));
    EXPECT_TRUE(allText.contains(QStringLiteral("副食区")));
    EXPECT_FALSE(oneText.contains(QStringLiteral("副食区"))) << "one area only";
    EXPECT_GT(allText.count(u'\f'), oneText.count(u'\f'));

    const AdminRun unknown =
        run({QStringLiteral("report"), QStringLiteral("--data"), data(), QStringLiteral("NOSUCH"), all});
    // An unknown report exits 1 naming it in quotes. Running with no data option and a .txt output
    // exits 2.
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("“NOSUCH”"))) << unknown.err.toStdString();
    EXPECT_EQ(run({QStringLiteral("report"), QStringLiteral("RB01"), home.filePath(QStringLiteral("x.txt"))}).exitCode,
              2);
}

TEST_F(AdminTest, DrawRepeatsItsResultForItsSeedAndSavesOnlyWhenAsked)
{
    ASSERT_EQ(run({QStringLiteral("init"), data(), QStringLiteral("--demo"), QStringLiteral("--date"),
                   QStringLiteral("2024-01-29")})
                  .exitCode,
              0);
    const QStringList draw =
        QStringList{QStringLiteral("draw")} + onData() +
        QStringList{QStringLiteral("--seed"), QStringLiteral("5"), QStringLiteral("--date"),
                    QStringLiteral("2024-01-31"), QStringLiteral("蔬菜区")};
    // The same seed and date must give the same output on a second run.
    const AdminRun first = run(draw);
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.startsWith(QStringLiteral("随机种子：5\n选号日期：2024.01.31\n")))
        << first.out.toStdString();
    EXPECT_EQ(run(draw).out, first.out);
    // After the header and a blank line come three result lines. The first line's fields are
    // separated by two spaces: in field 0, the part after "$" is the stall, and field 2 is the
    // drawn name.
    const QStringList lines =
        first.out.section(QStringLiteral("\n\n"), 1).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    const QString stall = lines[0].section(QStringLiteral("  "), 0, 0).section(QLatin1Char('$'), 1);
    const QString name = lines[0].section(QStringLiteral("  "), 2, 2);
    const QString owner =
        QStringLiteral("SELECT YZXM, JSRQ, YHLX FROM NM_001 WHERE SSGQ='蔬菜区' AND TWBH='%1'").arg(stall);
    // Without --save, the drawn name is not yet that stall's owner.
    EXPECT_FALSE(sql(owner, onData()).out.contains(name));

    // --save prints the same output first, then records the name as the stall's owner with the
    // shown end date and kind 短期.
    const AdminRun saved = run(draw + QStringList{QStringLiteral("--save")});
    ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    EXPECT_TRUE(saved.out.startsWith(first.out));
    EXPECT_EQ(sql(owner, onData()).out, QStringLiteral("YZXM\tJSRQ\tYHLX\n%1\t2024-02-29\t短期\n").arg(name));

    // Stalls named, in their order; one that is not a single stall of the area is refused.
    const AdminRun named =
        run(QStringList{QStringLiteral("draw")} + onData() +
            QStringList{QStringLiteral("--seed"), QStringLiteral("1"), QStringLiteral("蔬菜区"),
                        QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("水产区$B1")});
    // A bare stall such as A1 belongs to the area named before it, while 水产区$B1 names its own
    // area. The stalls come out in the given order, joined by full-width commas.
    EXPECT_EQ(named.exitCode, 0) << named.err.toStdString();
    EXPECT_TRUE(named.out.contains(QStringLiteral("蔬菜区$A1，蔬菜区$A2，水产区$B1")))
        << named.out.toStdString();
    const AdminRun wrong = run(QStringList{QStringLiteral("draw")} + onData() +
                               QStringList{QStringLiteral("蔬菜区"), QStringLiteral("A3-4")});
    // A3-4 is not a single stall, so the run exits 1 naming it with its area.
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_TRUE(wrong.err.contains(QStringLiteral("蔬菜区$A3-4"))) << wrong.err.toStdString();
    // A seed that is not a number is a usage mistake, so it exits 2.
    EXPECT_EQ(
        run({QStringLiteral("draw"), QStringLiteral("--seed"), QStringLiteral("x"), QStringLiteral("A")})
            .exitCode,
        2);
}

TEST_F(AdminTest, ExtractCopiesThePeriodBesideNothingInUseAndNeedsTheTemplate)
{
    ASSERT_EQ(run({QStringLiteral("init"), data(), QStringLiteral("--demo")}).exitCode, 0);
    const QString folder = home.filePath(QStringLiteral("copy"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QStringList extract = QStringList{QStringLiteral("extract")} + onData() +
                                QStringList{QStringLiteral("--from"), QStringLiteral("2000-01-01"),
                                            QStringLiteral("--to"), QStringLiteral("2099-12-31"), folder};

    // Before base.mdb exists in the home folder, extract exits 1 naming base.mdb's full path and
    // writes nothing to the target.
    const AdminRun missing = run(extract);
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QDir(home.path()).filePath(QStringLiteral("base.mdb"))))
        << missing.err.toStdString();
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath(QStringLiteral("Varnolt.MDB"))));

    // template writes base.mdb, after which the same extract succeeds.
    ASSERT_EQ(
        run({QStringLiteral("template"), QDir(home.path()).filePath(QStringLiteral("base.mdb"))}).exitCode,
        0);
    const AdminRun done = run(extract);
    ASSERT_EQ(done.exitCode, 0) << done.err.toStdString();
    // The expected counts come from the live data. One query with two sub-selects prints both
    // counts, tab-separated, on its second line: field 0 for NM_001 and field 1 for NM_010. The
    // extract's output must list NM_001 first and NM_010 later, each with its count, and the copy
    // must hold the same NM_010 rows.
    const QString counts =
        sql(QStringLiteral("SELECT (SELECT COUNT(*) FROM NM_001) AS A, (SELECT COUNT(*) FROM NM_010) AS B"),
            onData())
            .out.section(QLatin1Char('\n'), 1, 1);
    EXPECT_TRUE(
        done.out.startsWith(QStringLiteral("NM_001\t") + counts.section(QLatin1Char('\t'), 0, 0) + u'\n'))
        << done.out.toStdString();
    EXPECT_TRUE(
        done.out.contains(QStringLiteral("\nNM_010\t") + counts.section(QLatin1Char('\t'), 1, 1) + u'\n'))
        << done.out.toStdString();
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) AS C FROM NM_010"), {QStringLiteral("--data"), folder}).out,
              QStringLiteral("C\n") + counts.section(QLatin1Char('\t'), 1, 1) + u'\n');

    EXPECT_EQ(run(extract).exitCode, 1); // there already; --force replaces it
    EXPECT_EQ(run(extract + QStringList{QStringLiteral("--force")}).exitCode, 0);
    // A target in use is refused even with --force, with the same exact message each time: the
    // data folder, the home folder above it, and the data folder reached through "..".
    for (const QString& inUse : {data(), home.path(), data() + QStringLiteral("/../data")}) {
        QStringList intoInUse = extract;
        intoInUse.last() = inUse;
        const AdminRun refused = run(intoInUse + QStringList{QStringLiteral("--force")});
        EXPECT_EQ(refused.exitCode, 1) << inUse.toStdString();
        EXPECT_EQ(refused.err, QStringLiteral("选定的目录不能是系统正在使用的目录！\n"));
    }
}

TEST_F(AdminTest, BillPrintsAReceiptOrInvoiceOfTheDemoToPdf)
{
    ASSERT_EQ(run({QStringLiteral("init"), data(), QStringLiteral("--demo"), QStringLiteral("--date"),
                   QStringLiteral("2024-01-29")})
                  .exitCode,
              0);
    const QString receipt = home.filePath(QStringLiteral("receipt.pdf"));
    const AdminRun printed = run(QStringList{QStringLiteral("bill")} + onData() +
                                 QStringList{QStringLiteral("receipt"), QStringLiteral("0031001"), receipt});
    // A receipt found by its number prints to PDF, and its text carries the fee item and the
    // payer.
    ASSERT_EQ(printed.exitCode, 0) << printed.err.toStdString();
    const QString text = dorvex::test::pdfText(receipt);
    EXPECT_TRUE(text.contains(QStringLiteral("卫生费")) && text.contains(QStringLiteral("李秀英")))
        << text.toStdString();

    const QString invoice = home.filePath(QStringLiteral("invoice.pdf"));
    ASSERT_EQ(run(QStringList{QStringLiteral("bill")} + onData() +
                  QStringList{QStringLiteral("invoice"), QStringLiteral("10234501"), invoice})
                  .exitCode,
              0);
    // An invoice found by its number prints the same way.
    EXPECT_TRUE(dorvex::test::pdfText(invoice).contains(QStringLiteral("摊位租金")));

    const AdminRun unknown = run(QStringList{QStringLiteral("bill")} + onData() +
                                 QStringList{QStringLiteral("receipt"), QStringLiteral("NOPE"), receipt});
    // An unknown receipt number exits 1 with that message, and an unknown kind such as ticket
    // exits 2.
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("没有编号为“NOPE”的收款收据。"))) << unknown.err.toStdString();
    EXPECT_EQ(run({QStringLiteral("bill"), QStringLiteral("ticket"), QStringLiteral("1"), receipt}).exitCode, 2);
}

TEST_F(AdminTest, AReadOnlyDataFolderServesEveryReadingCommandAndRefusesWritesInChinese)
{
    ASSERT_EQ(run({QStringLiteral("init"), data(), QStringLiteral("--demo"), QStringLiteral("--date"),
                   QStringLiteral("2024-01-29")})
                  .exitCode,
              0);
    // base.mdb is made before the data folder turns read-only, because extract needs it.
    ASSERT_EQ(run({QStringLiteral("template"), home.filePath(QStringLiteral("base.mdb"))}).exitCode, 0);
    const QString copy = home.filePath(QStringLiteral("copy"));
    ASSERT_TRUE(QDir().mkpath(copy));
    const dorvex::test::ReadOnlyFolder readOnly(data());
    // This makes the permission bits hold for the started program even when the tests run as root.
    withoutWriteOverride = true;
    const struct
    {
        QStringList arguments;
        QString output;
    } reading[] = {
        {{QStringLiteral("export"), QStringLiteral("NM_001"), home.filePath(QStringLiteral("s.txt"))},
         home.filePath(QStringLiteral("s.txt"))},
        {{QStringLiteral("report"), QStringLiteral("RB01"), home.filePath(QStringLiteral("r.pdf"))},
         home.filePath(QStringLiteral("r.pdf"))},
        {{QStringLiteral("bill"), QStringLiteral("receipt"), QStringLiteral("0031001"),
          home.filePath(QStringLiteral("b.pdf"))},
         home.filePath(QStringLiteral("b.pdf"))},
        {{QStringLiteral("sql"), QStringLiteral("-")}, {}},
        {{QStringLiteral("extract"), QStringLiteral("--from"), QStringLiteral("2000-01-01"), QStringLiteral("--to"),
          QStringLiteral("2099-12-31"), copy},
         QDir(copy).filePath(QStringLiteral("Varnolt.MDB"))},
    };
    for (const auto& r : reading) {
        SCOPED_TRACE(r.arguments.first().toStdString());
        // Each reading command runs against the read-only folder with the SQL text on standard
        // input. It must exit 0, and every command except sql must leave a non-empty output file.
        const AdminRun result =
            run(QStringList{r.arguments.first()} + onData() + r.arguments.mid(1), "SELECT COUNT(*) FROM NM_001");
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        if (!r.output.isEmpty()) {
            EXPECT_GT(QFileInfo(r.output).size(), 0);
        }
    }
    // A write is refused with a message that says read-only and names Varnolt.MDB.
    const AdminRun write = sql(QStringLiteral("UPDATE NM_001 SET TWBH = TWBH"), onData());
    EXPECT_EQ(write.exitCode, 1);
    EXPECT_TRUE(write.err.contains(QStringLiteral("只读")) && write.err.contains(QStringLiteral("Varnolt.MDB")))
        << write.err.toStdString();
    // After all these runs, the data folder must hold exactly three files.
    EXPECT_EQ(QDir(data()).entryList(QDir::Files).size(), 3) << QDir(data()).entryList(QDir::Files).join(' ').toStdString();
}

TEST_F(AdminTest, EveryCommandPutsBackAnInterruptedReplacementBeforeItWrites)
{
    initData();
    ASSERT_EQ(sql(QStringLiteral("CREATE TABLE Kept (N INTEGER); INSERT INTO Kept VALUES (7)"), onData()).exitCode, 0);
    // init --force killed after it moved the old databases aside and brought in new ones.
    const QDir folder(data());
    const QString spare = home.filePath(QStringLiteral("spare"));
    ASSERT_EQ(run({QStringLiteral("init"), spare}).exitCode, 0);
    // The marker file lists the three databases. Each old one is renamed to .replaced, and a new
    // one from the spare folder is copied into its place.
    QFile marker(folder.filePath(QStringLiteral("数据库替换未完成.txt")));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.write("Sysinfo.mdb\nVarnolt.MDB\nbase.mdb\n");
    marker.close();
    for (const QString& name : {QStringLiteral("Sysinfo.mdb"), QStringLiteral("Varnolt.MDB"), QStringLiteral("base.mdb")}) {
        ASSERT_TRUE(QFile::rename(folder.filePath(name), folder.filePath(name + QStringLiteral(".replaced"))));
        ASSERT_TRUE(QFile::copy(QDir(spare).filePath(name), folder.filePath(name)));
    }

    // The next writing command must put the old databases back first: Kept's 7 plus the new 8
    // gives 15, and the marker and .replaced files must be gone.
    const AdminRun written = sql(QStringLiteral("INSERT INTO Kept VALUES (8); SELECT SUM(N) AS S FROM Kept"), onData());
    EXPECT_EQ(written.exitCode, 0) << written.err.toStdString();
    EXPECT_EQ(written.out, QStringLiteral("S\n15\n"));
    EXPECT_FALSE(marker.exists());
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("Varnolt.MDB.replaced"))));
}

TEST_F(AdminTest, AnOutputPathThatIsAFolderIsNamedAsOneNotAsAFullDisk)
{
    initData();
    // The output path ends in .txt but is a folder. The error must name it and call it a folder
    // rather than blame a full disk, and the folder must remain.
    const QString folder = home.filePath(QStringLiteral("out.txt"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const AdminRun result = run(QStringList{QStringLiteral("export")} + onData() +
                                QStringList{QStringLiteral("NM_001"), folder});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(folder) && result.err.contains(QStringLiteral("文件夹")))
        << result.err.toStdString();
    EXPECT_FALSE(result.err.contains(QStringLiteral("磁盘"))) << result.err.toStdString();
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST_F(AdminTest, AFileSizeLimitFailsEachWriterWithAChineseMessageAndKeepsTheOlderFile)
{
    ASSERT_EQ(run({QStringLiteral("init"), data(), QStringLiteral("--demo"), QStringLiteral("--date"),
                   QStringLiteral("2024-01-29")})
                  .exitCode,
              0);
    // Opening the data folder needs its 32 KB shared-memory file; every output here is larger.
    constexpr rlim_t PastTheSharedMemory = 40000;
    // 40000 bytes is above the 32768-byte shared-memory file and below every output written here.
    const struct
    {
        QString command;
        QStringList arguments;
        QString file;
        rlim_t limit;
    } writers[] = {
        {"export", onData() + QStringList{"NM_001"}, "s.xml", PastTheSharedMemory},
        {"report", onData() + QStringList{"RB01"}, "r.pdf", PastTheSharedMemory},
        {"chart", onData() + QStringList{"--labels", "SELECT SSGQ || TWBH, TWMJ, YZJG, NL FROM NM_001"}, "c.png",
         PastTheSharedMemory},
        // Less than the first page of a new database.
        {"template", {}, "t.mdb", 1024},
        {"init", {}, "new", 1024},
    };
    static const QRegularExpression chinese(QStringLiteral("\\p{Han}"));
    for (const auto& w : writers) {
        SCOPED_TRACE(w.command.toStdString());
        const QString file = home.filePath(w.file);
        // Every writer except init finds its output path already holding the text "older", which
        // must survive the failed run.
        const bool older = w.command != QLatin1String("init");
        if (older) {
            QFile previous(file);
            ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
            previous.write("older");
        }
        // The limit is copied when run() starts the process, so each writer gets its own.
        fileSizeLimit = w.limit;
        const AdminRun result = run(QStringList{w.command} + w.arguments + QStringList{file});
        EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
        // Of the error lines, the first one containing the output path must contain a Chinese
        // character.
        const QStringList naming = result.err.split(u'\n').filter(file);
        EXPECT_TRUE(!naming.isEmpty() && naming.first().contains(chinese)) << result.err.toStdString();
        if (older) {
            QFile kept(file);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), "older");
        }
    }

    // The data folder itself: its shared-memory file cannot grow. The system's reason, in Chinese,
    // naming the database, not a bare "disk I/O error".
    fileSizeLimit = 16384;
    // 16384 bytes is half the 32768-byte shared-memory file, so even a plain SELECT fails, with a
    // Chinese message naming the data folder.
    const AdminRun opening = sql(QStringLiteral("SELECT 1"), onData());
    EXPECT_EQ(opening.exitCode, 1);
    EXPECT_TRUE(opening.err.contains(QStringLiteral("文件超过了允许的大小")) && opening.err.contains(data()))
        << opening.err.toStdString();
}

TEST_F(AdminTest, ArrearsListsTheStallsOwingRentAsTextOrAFile)
{
    ASSERT_EQ(run({QStringLiteral("init"), data(), QStringLiteral("--demo"), QStringLiteral("--date"),
                   QStringLiteral("2024-01-29")})
                  .exitCode,
              0);
    // Stall A1 in 蔬菜区 gets an owner from the given start date, at price 150 with term 12.
    ASSERT_EQ(sql(QStringLiteral("UPDATE NM_001 SET YZXM = '张三', KSRQ = #2024/01/10#, ZYQX = 12, YZJG = 150 "
                                 "WHERE SSGQ = '蔬菜区' AND TWBH = 'A1'"),
                  onData())
                  .exitCode,
              0);
    // --item names a fee item that does not exist, so no payment counts against the arrears.
    const QStringList arrears = QStringList{QStringLiteral("arrears")} + onData() +
                                QStringList{QStringLiteral("--date"), QStringLiteral("2024-03-10"),
                                            QStringLiteral("--item"), QStringLiteral("没有这个项目")};
    const AdminRun listed = run(arrears);
    ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    const QStringList lines = listed.out.split(u'\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("截至2024年03月10日，共有 "))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("所属管区\t摊位编号\t业主姓名"))) << lines[1].toStdString();
    // Two months passed, nothing paid with that item.
    static const QRegularExpression owing(QStringLiteral("\n蔬菜区\tA1\t张三\t2024\\.01\\.10\t[^\t]*\t150\\.00\t2\t300\\.00\t0\\.00\t2\t300\\.00\n"));
    // Two months at 150.00 give 2 × 150 = 300.00 owed and 0.00 paid, leaving 2 months and 300.00
    // outstanding. The start date prints with dots.
    EXPECT_TRUE(listed.out.contains(owing)) << listed.out.toStdString();

    // Given an output path, the list goes to a file instead: .xlsx is written, and .doc is refused
    // with exit 1.
    const QString file = home.filePath(QStringLiteral("欠费.xlsx"));
    ASSERT_EQ(run(arrears + QStringList{file}).exitCode, 0);
    EXPECT_GT(QFileInfo(file).size(), 0);
    EXPECT_EQ(run(arrears + QStringList{home.filePath(QStringLiteral("欠费.doc"))}).exitCode, 1);
}
