/*
 * Tests IniFile against real files in a temporary folder. It covers lookups that ignore letter
 * case and fall back to defaults, rereading the file on each access, and writing that creates
 * sections and keys. It also checks that writes keep every untouched byte, that whole sections can
 * be erased, that names or values that would corrupt the format are refused, and that failed
 * writes leave the original file unchanged. Files are prepared through encodeGb, or as raw bytes
 * when other encodings and line ends are under test.
 */
#include "platform/ini/IniFile.h"
#include "platform/error/AppError.h"
#include "platform/text/GbCodec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

using dorvex::AppError;
using dorvex::ini::IniFile;
using dorvex::text::decodeGb;
using dorvex::text::encodeGb;

namespace {

class IniFileTest : public ::testing::Test
{
protected:
    // All helpers default to the same file name, so most tests name no file.
    QString path(const QString& name = QStringLiteral("ShellDesktop.ini")) const
    {
        return folder.filePath(name);
    }

    void putFile(const QString& text, const QString& name = QStringLiteral("ShellDesktop.ini")) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(encodeGb(text));
    }

    QByteArray fileBytes(const QString& name = QStringLiteral("ShellDesktop.ini")) const
    {
        QFile file(path(name));
        // A file that cannot be opened reads as an empty array, which lets tests compare bytes
        // even when no file was made.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir folder;
};

} // namespace

TEST_F(IniFileTest, ReadsWithoutRegardToCaseAndWithDefaults)
{
    // Values are trimmed (the space after 数据 is dropped), a line starting with ';' is a comment,
    // and LF and CRLF endings appear in the same file.
    putFile(QStringLiteral("[System]\nDataPath = /srv/数据 \nCount=7\nBad=12abc\nEmpty=\n; Note=comment\n"
                           "[系统配置]\r\n数据路径=/home/市场\r\n"));
    const IniFile ini(path());
    EXPECT_EQ(ini.readString("SYSTEM", "datapath"), "/srv/数据");
    EXPECT_EQ(ini.readString("系统配置", "数据路径"), "/home/市场");
    EXPECT_EQ(ini.readInteger("system", "COUNT", 0), 7);

    const struct
    {
        const char* section;
        const char* key;
    } missing[] = {{"System", "Absent"}, {"Absent", "Count"}, {"System", "Note"}};
    for (const auto& m : missing) {
        EXPECT_EQ(ini.readString(m.section, m.key, "def"), "def") << m.section << "/" << m.key;
        EXPECT_EQ(ini.readInteger(m.section, m.key, -3), -3) << m.section << "/" << m.key;
    }
    // A value that is not wholly a number, or is empty, gives the default integer, while
    // readString returns an empty value as itself.
    EXPECT_EQ(ini.readInteger("System", "Bad", 5), 5);
    EXPECT_EQ(ini.readInteger("System", "Empty", 5), 5);
    EXPECT_EQ(ini.readString("System", "Empty", "def"), "");

    // A missing file reads as empty and is not an error.
    const IniFile absent(path("none.ini"));
    EXPECT_EQ(absent.readString("System", "DataPath", "def"), "def");
    EXPECT_EQ(absent.readInteger("System", "Count", 9), 9);
    EXPECT_TRUE(absent.readSection("System").isEmpty());
}

TEST_F(IniFileTest, ReadsAtEveryAccess)
{
    IniFile ini(path());
    ini.writeString("系统配置", "数据路径", "/a");
    // The file is overwritten directly after the write, and the read must see /b, so IniFile keeps
    // no copy between calls.
    putFile(QStringLiteral("[系统配置]\r\n数据路径=/b\r\n"));
    EXPECT_EQ(ini.readString("系统配置", "数据路径"), "/b");
}

TEST_F(IniFileTest, WriteCreatesFileSectionAndKeyAsGb18030WithCrlf)
{
    IniFile ini(path());
    ini.writeString("系统配置", "数据路径", QStringLiteral("/home/张喆/数据"));
    ini.writeInteger("系统配置", "用户代号", 3);
    ini.writeString("收款收据", "主管", QStringLiteral("王五"));

    // A new file gets CRLF endings and a blank line between sections, and a key added to an
    // existing section goes after that section's last key.
    EXPECT_EQ(decodeGb(fileBytes()),
              QStringLiteral("[系统配置]\r\n数据路径=/home/张喆/数据\r\n用户代号=3\r\n\r\n"
                             "[收款收据]\r\n主管=王五\r\n"));
    EXPECT_TRUE(fileBytes().contains(QByteArray("\xCF\xB5\xCD\xB3"))); // 系统 in GB2312
    EXPECT_EQ(ini.readString("系统配置", "数据路径"), QStringLiteral("/home/张喆/数据"));
    EXPECT_EQ(ini.readInteger("系统配置", "用户代号", 0), 3);
}

TEST_F(IniFileTest, WriteKeepsEverythingItDoesNotTouch)
{
    // The leading comment, the spaced Extra entry and the LF line ends must all survive byte for
    // byte.
    putFile(QStringLiteral("; machine settings\n[系统配置]\n数据路径=/old\n  Extra = keep me \n\n"
                           "[收款收据]\n主管=甲\n"));
    IniFile ini(path());
    ini.writeString("系统配置", "数据路径", "/new");
    ini.writeString("收款收据", "会计", "乙");
    ini.writeString("系统配置", "用户代号", "2");

    // 用户代号 lands after the last entry of 系统配置, before the blank separator line, and 会计 is appended
    // at the end of the final section.
    EXPECT_EQ(decodeGb(fileBytes()),
              QStringLiteral("; machine settings\n[系统配置]\n数据路径=/new\n  Extra = keep me \n"
                             "用户代号=2\n\n[收款收据]\n主管=甲\n会计=乙\n"));
}

TEST_F(IniFileTest, SectionsAreReadAndErasedWhole)
{
    // The same section appears twice in different letter case. Reading sees only the first block
    // and skips comments and lines without '=', returning key=value with the spaces around '='
    // removed. Erasing removes both blocks.
    putFile(QStringLiteral(
        "[NM_001]\nTWBH=TWBH\nYZXM = 空字段\n; old\nnot an entry\n[Other]\nA=1\n[nm_001]\nLATE=x\n"));
    IniFile ini(path());
    EXPECT_EQ(ini.readSection("nm_001"), (QStringList{"TWBH=TWBH", QStringLiteral("YZXM=空字段")}));

    ini.eraseSection("NM_001");
    EXPECT_TRUE(ini.readSection("NM_001").isEmpty());
    EXPECT_EQ(decodeGb(fileBytes()), QStringLiteral("[Other]\nA=1\n"));

    ini.writeString("NM_001", "TWBH", "TWXH");
    EXPECT_EQ(ini.readSection("NM_001"), QStringList{"TWBH=TWXH"});

    IniFile absent(path("none.ini"));
    // Erasing a section of a missing file does not create the file.
    absent.eraseSection("NM_001");
    EXPECT_FALSE(QFile::exists(path("none.ini")));
}

TEST_F(IniFileTest, RefusesNamesAndValuesThatWouldBreakTheFile)
{
    putFile(QStringLiteral("[A]\nK=1\n"));
    const QByteArray before = fileBytes();
    IniFile ini(path());
    const struct
    {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {{"A", "K", "1\r\n[B]"}, {"A", "K=2", "x"}, {"A", "", "x"},   {"", "K", "x"},
                 {"A]", "K", "x"},       {"A", "[B]", "x"}, {"A", ";K", "x"}, {"A\nB", "K", "x"}};
    // Each case holds a line break, a '=' in a key, an empty name, a bracket or a leading ';' that
    // would read back as a different structure. Every one must throw, and none may change the
    // file.
    for (const auto& c : cases)
        EXPECT_THROW(ini.writeString(c.section, c.key, c.value), AppError) << c.section << "/" << c.key;
    EXPECT_EQ(fileBytes(), before);
}

TEST_F(IniFileTest, FailedWriteLeavesTheOriginalFileWhole)
{
    // A file size limit stands for a full disk; it holds for root too.
    putFile(QStringLiteral("[系统配置]\r\n数据路径=/old\r\n"));
    const QByteArray before = fileBytes();
    IniFile ini(path());

    // The current limit is saved so it can be restored afterwards.
    rlimit original{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &original), 0);
    // Going past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default; ignoring it turns
    // the oversize write into a failing call.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = original;
    // Eight bytes above the current size: the old content fits, but a 200-character value cannot.
    tight.rlim_cur = rlim_t(before.size() + 8);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    bool threw = false;
    try {
        ini.writeString("系统配置", "数据路径", QString(200, QLatin1Char('x')));
    } catch (const AppError& error) {
        threw = true;
        EXPECT_TRUE(error.message().contains(path())) << error.message().toStdString();
    }
    // The limit and the signal handler are restored before the remaining checks, whatever the
    // write did.
    setrlimit(RLIMIT_FSIZE, &original);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_TRUE(threw);
    EXPECT_EQ(fileBytes(), before);
    // Only the original file may remain, so no temporary file is left in the folder after the
    // failure.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"ShellDesktop.ini"});
}

TEST_F(IniFileTest, AFileThatCannotBeWrittenGivesAClearChineseErrorAndKeepsTheFile)
{
    putFile(QStringLiteral("[系统配置]\r\n数据路径=/old\r\n"));
    const QByteArray before = fileBytes();
    // A folder in the way of the new file stops the write also for root, whom permissions do not stop.
    IniFile ini(QDir(folder.path()).filePath(QStringLiteral("子目录")));
    // The directory is made after the IniFile is built, so only the access fails, not
    // construction.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("子目录")));
    try {
        ini.writeString("系统配置", "数据路径", "/new");
        ADD_FAILURE() << "the write should have failed";
    } catch (const AppError& error) {
        const QString message = error.message();
        // Any of the three message openings is accepted, depending on the step at which the
        // failure shows.
        EXPECT_TRUE(message.startsWith(QStringLiteral("无法读取配置文件 ")) ||
                    message.startsWith(QStringLiteral("无法读写配置文件 ")) ||
                    message.startsWith(QStringLiteral("无法写入配置文件 ")))
            << message.toStdString();
        // The reason is ours; the system's English text may follow only in brackets.
        const QString reason = message.section(QStringLiteral("："), 1);
        // The text after the full-width colon must start with a character above 0x2E80, which no
        // Latin letter is, so the reason cannot open with the system's English text.
        EXPECT_FALSE(reason.isEmpty());
        EXPECT_GT(reason.front().unicode(), 0x2E80) << message.toStdString();
    }
    EXPECT_EQ(fileBytes(), before);
}

TEST_F(IniFileTest, EveryWayPeopleSaveTheFileIsReadAndRewrittenInItsOwnForm)
{
    const QByteArray bom("\xEF\xBB\xBF");
    const QByteArray utf8Head = QStringLiteral("[系统配置]").toUtf8();
    const QByteArray utf8Key = QStringLiteral("数据路径=/srv/数据").toUtf8();
    const QByteArray gbHead = encodeGb(QStringLiteral("[系统配置]"));
    const QByteArray gbKey = encodeGb(QStringLiteral("数据路径=/srv/数据"));
    // Another key holding a byte that is valid in no encoding: it must come back as it was.
    const QByteArray odd = QByteArray("Other=\xFF\x80 end");
    const struct
    {
        const char* name;
        QByteArray bytes;
        QByteArray newLine; // what a line added by the program ends with
        QByteArray added;   // how the program writes 用户代号=3
    } cases[] = {
        {"GB18030, CR LF", gbHead + "\r\n" + gbKey + "\r\n" + odd + "\r\n", "\r\n", encodeGb("用户代号=3")},
        {"UTF-8 with a mark", bom + utf8Head + "\r\n" + utf8Key + "\r\n", "\r\n", QStringLiteral("用户代号=3").toUtf8()},
        {"UTF-8 without a mark, LF", utf8Head + "\n" + utf8Key + "\n", "\n", QStringLiteral("用户代号=3").toUtf8()},
        {"CR only", gbHead + "\r" + gbKey + "\r" + odd + "\r", "\r", encodeGb("用户代号=3")},
        {"NUL before the key, no last line end", gbHead + "\r\n" + QByteArray(1, '\0') + gbKey, "\r\n",
         encodeGb("用户代号=3")},
    };
    // Each case writes raw bytes, reads a key, then adds another. The file must become the old
    // bytes plus exactly one new line in the file's own encoding and line end.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            QFile file(path());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(c.bytes);
        }
        IniFile ini(path());
        EXPECT_EQ(ini.readString("系统配置", "数据路径"), QStringLiteral("/srv/数据"));

        ini.writeInteger("系统配置", "用户代号", 3);
        const QByteArray after = fileBytes();
        QByteArray expected = c.bytes;
        // A file without a final line end gets one first. The NUL case does not end in CRLF, so
        // CRLF goes before the added line as well as after it.
        if (!expected.endsWith(c.newLine))
            expected += c.newLine;
        expected += c.added + c.newLine;
        EXPECT_EQ(after, expected);
        EXPECT_EQ(ini.readInteger("系统配置", "用户代号", 0), 3);
        // fromLatin1 maps each byte to one character, so the '[' count works whatever the file's
        // encoding.
        EXPECT_EQ(QString::fromLatin1(after).count(QStringLiteral("[")), 1) << "no second section";
    }
}

TEST_F(IniFileTest, SomethingThatIsNotARegularFileIsRefusedWithoutWaiting)
{
    // A FIFO at the file path would block an open until the other end is used. Both the read and
    // the write must instead fail at once, with an error naming the path and saying it is not a
    // regular file.
    ASSERT_EQ(mkfifo(QFile::encodeName(path()).constData(), 0600), 0);
    IniFile ini(path());
    for (const auto& access : std::initializer_list<std::function<void()>>{
             [&] { ini.readString("系统配置", "数据路径"); },
             [&] { ini.writeString("系统配置", "数据路径", "/x"); }}) {
        try {
            access();
            ADD_FAILURE() << "a FIFO was taken for a file";
        } catch (const AppError& error) {
            EXPECT_TRUE(error.message().contains(path())) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QStringLiteral("不是普通文件")));
        }
    }
}
