// The script manager's window-free parts: RTF files, case changes, trimming, find and replace.
#include "platform/error/AppError.h"
#include "platform/text/GbCodec.h"
#include "tools/RtfScript.h"
#include "tools/ScriptText.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dorvex;
using namespace dorvex::tools;

namespace {

TEST(RtfScript, ChineseTextFontAndColoursComeBackFromOurOwnFile)
{
    ScriptDocument written;
    written.text = QStringLiteral("SELECT * FROM 摊位 WHERE 业主='O''Brien' {x}\\y\n\t-- 注释；\n𠀀末行");
    written.fontName = QStringLiteral("宋体");
    written.fontPoints = 11;
    written.foreground = QColor(10, 20, 30);
    written.background = QColor(250, 240, 230);
    const QByteArray rtf = writeRtf(written);
    EXPECT_TRUE(looksLikeRtf(rtf));
    for (const char byte : rtf)
        ASSERT_LT(static_cast<unsigned char>(byte), 0x80) << "written in ASCII";
    EXPECT_TRUE(rtf.contains("\\u25674?")) << "摊 as \\uN?";

    const ScriptDocument read = readRtf(rtf);
    EXPECT_EQ(read.text, written.text);
    EXPECT_EQ(read.fontName, written.fontName);
    EXPECT_EQ(read.fontPoints, 11);
    EXPECT_EQ(read.foreground, written.foreground);
    EXPECT_EQ(read.background, written.background);
}

TEST(RtfScript, ForeignAndMalformedDocumentsAreReadAsFarAsTheyGo)
{
    const struct
    {
        QByteArray rtf;
        QString text;
    } cases[] = {
        // Code page 936 bytes, a skipped destination, \uc0.
        {"{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0 x;}}{\\*\\generator W;}\\pard " + QByteArray("\\'d5\\'c5") +
             "\\par\\uc0\\u21326 end}",
         QStringLiteral("张\n华end")},
        {"{\\rtf1 open {group never closed", QStringLiteral("open group never closed")},
        {"{\\rtf1 a}}} b}", QStringLiteral("a b")},
        {"{\\rtf1 cut \\", QStringLiteral("cut ")},
        {"{\\rtf1 \\u-3 \\'zz x}", QStringLiteral("\xfffd") + QStringLiteral("x")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rtf.toStdString());
        EXPECT_EQ(readRtf(c.rtf).text, c.text);
    }
}

// Non-RTF files are read as text. A GB-encoded file decodes with its CRLF turned into LF, and a
// UTF-8 file has its BOM dropped. Binary bytes and a missing file throw AppError.
TEST(RtfScript, FilesThatAreNotRtfOpenAsTextOrAreRefused)
{
    QTemporaryDir dir;
    const auto put = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    const QString script = QStringLiteral("SELECT '张三';\r\nDELETE FROM 表");
    EXPECT_EQ(readScriptFile(put("gb.sql", text::encodeGb(script))).text, QStringLiteral("SELECT '张三';\nDELETE FROM 表"));
    EXPECT_EQ(readScriptFile(put("utf8.sql", "\xef\xbb\xbf" + script.toUtf8())).text,
              QStringLiteral("SELECT '张三';\nDELETE FROM 表"));
    EXPECT_THROW(readScriptFile(put("binary.sql", QByteArray("\x7f""ELF\x00\x01\xff\xfe\x80\x81", 10))), AppError);
    EXPECT_THROW(readScriptFile(dir.filePath("none.sql")), AppError);

    QFile large(put("large.sql", "SELECT 1"));
    // Resizing pads the file to 30 MB without writing it. The error message must mention 太大.
    ASSERT_TRUE(large.resize(30 * 1024 * 1024));
    try {
        readScriptFile(large.fileName());
        ADD_FAILURE() << "a 30 MB file opened";
    } catch (const AppError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("太大")));
    }

    const QString saved = dir.filePath("saved.pas");
    // A document with an empty font name, 0 points and default colours still writes a file whose
    // text reads back.
    writeScriptFile(saved, {QStringLiteral("SELECT 1"), {}, 0, {}, {}});
    EXPECT_EQ(readScriptFile(saved).text, QStringLiteral("SELECT 1"));
}

TEST(ScriptText, CaseChangesTouchAsciiLettersOnly)
{
    // Full-width letters and é check that only ASCII A–Z and a–z change case.
    const QString text = QStringLiteral("Select 名称 FROM Ｔａｂｌｅ WHERE é='Ab'");
    EXPECT_EQ(asciiLower(text), QStringLiteral("select 名称 from Ｔａｂｌｅ where é='ab'"));
    EXPECT_EQ(asciiUpper(text), QStringLiteral("SELECT 名称 FROM Ｔａｂｌｅ WHERE é='AB'"));
}

TEST(ScriptText, TrimmingWorksLineByLine)
{
    // Trimming works per line and keeps empty lines and the final newline. The left side strips
    // only spaces and tabs, keeping the inner "\t\x01". The right side also drops the trailing
    // \x01 control character.
    const QString text = QStringLiteral(" \t a b \t\x01\n\n  c\n");
    EXPECT_EQ(trimLines(text, TrimSide::Left), QStringLiteral("a b \t\x01\n\nc\n"));
    EXPECT_EQ(trimLines(text, TrimSide::Right), QStringLiteral(" \t a b\n\n  c\n"));
    EXPECT_EQ(trimLines(text, TrimSide::Both), QStringLiteral("a b\n\nc\n"));
}

TEST(ScriptText, FindHonoursCaseAndWholeWordsAndReplaceAllMakesOnePass)
{
    // Match positions: "ID" is at 4, "idx" at 8, 名id at 14, the_id at 22 and "(Id)" at 27. Whole
    // word rejects 名id and the_id, so the Chinese character and '_' count as word characters,
    // while "(" does not. Starting at 35, past the 30 characters, finds nothing and returns -1.
    const QString text = QStringLiteral("id, ID, idx, 名id, the_id, (Id)");
    const struct
    {
        qsizetype from;
        bool matchCase;
        bool wholeWord;
        qsizetype found;
    } cases[] = {
        {0, false, false, 0}, {1, false, false, 4},  {1, true, false, 8},  {1, false, true, 4},
        {5, false, true, 27}, {5, true, true, -1},   {35, false, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << c.matchCase << c.wholeWord);
        EXPECT_EQ(findForward(text, QStringLiteral("id"), c.from, {c.matchCase, c.wholeWord}), c.found);
    }
    int replaced = 0;
    // Each found match is replaced once and scanning resumes after it, so "a"→"aa" gives "aa aa
    // aa" and a count of 3.
    EXPECT_EQ(replaceAllFrom(QStringLiteral("a a a"), QStringLiteral("a"), QStringLiteral("aa"), 0, {}, replaced),
              QStringLiteral("aa aa aa"));
    EXPECT_EQ(replaced, 3);
    // Starting at 2 skips the first "ID". With case and whole word on, only the lowercase "id"
    // changes, and the count is overwritten to 1.
    EXPECT_EQ(replaceAllFrom(QStringLiteral("ID id Id"), QStringLiteral("id"), QStringLiteral("x"), 2, {true, true},
                             replaced),
              QStringLiteral("ID x Id"));
    EXPECT_EQ(replaced, 1);
}

TEST(ScriptText, GoToLineAndFieldNameLine)
{
    EXPECT_EQ(lineToGoTo(QStringLiteral("5"), 10), 5);
    // Only whole numbers from 1 to the line count are accepted; negative, fractional and empty
    // text give nullopt.
    for (const char* typed : {"0", "11", "abc", "", "-1", "2.5"})
        EXPECT_EQ(lineToGoTo(QString::fromLatin1(typed), 10), std::nullopt) << typed;
    // The prefix is trimmed and both the prefix and the names are upper-cased before joining with
    // the separator. An empty name list gives an empty string, even with a prefix.
    EXPECT_EQ(fieldNameLine({"id", "name"}, QStringLiteral(" a. "), QString(), QStringLiteral(",")),
              QStringLiteral("A.ID,A.NAME"));
    EXPECT_EQ(fieldNameLine({}, QStringLiteral("a."), QString(), QStringLiteral(",")), QString());
}

} // namespace
