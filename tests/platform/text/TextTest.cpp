/*
 * Tests the text helpers: the GB18030 codec's round trip and its handling of bad input, and widths
 * that count ASCII as one and any other character as two. It also covers padding and cutting that
 * never split a character, the dotted short date format, and the decoding of text files as UTF-8
 * first and GB18030 second, with an error naming the file and the first bad byte.
 */
#include "platform/text/ByteWidth.h"
#include "platform/text/GbCodec.h"
#include "platform/text/ShortDate.h"
#include "platform/text/TextFileDecoding.h"
#include "platform/error/AppError.h"

#include <gtest/gtest.h>

using namespace dorvex::text;

TEST(GbCodec, RoundTripsGb2312AndBeyond)
{
    const QString text = QString::fromUtf8("摊位A-12 业主：张喆");
    const QByteArray bytes = encodeGb(text);
    EXPECT_TRUE(bytes.startsWith(QByteArray("\xCC\xAF\xCE\xBB"
                                            "A-12")));
    EXPECT_TRUE(bytes.contains(QByteArray("\x86\xB4"))); // 喆 is outside GB2312: GB18030 keeps it
    EXPECT_EQ(decodeGb(bytes), text);
    // A character beyond the basic plane survives the round trip as well.
    EXPECT_EQ(decodeGb(encodeGb(QString::fromUtf8("😀"))), QString::fromUtf8("😀"));
    EXPECT_TRUE(encodeGb(QString()).isEmpty());
}

TEST(GbCodec, EveryCharacterSurvivesAndTheRangesEndWhereTheyShould)
{
    // Every character of the basic plane but the surrogates and the private use area (some of
    // whose points the system's converter has no bytes for).
    QString plane;
    // Starts at 1, so NUL is left out of the round trip.
    for (char32_t code = 1; code < 0x10000; ++code) {
        if (code < 0xD800 || code > 0xF8FF)
            plane += QChar(char16_t(code));
    }
    EXPECT_EQ(decodeGb(encodeGb(plane)), plane);

    // The code points sit on range edges: 0x80 is the first past ASCII, 0xFFFF the last of the
    // basic plane, 0x10000 the first beyond it and 0x10FFFF the last of Unicode.
    const struct
    {
        char32_t code;
        QByteArray bytes;
    } cases[] = {
        {U'€', "\xA2\xE3"},
        {0x80, "\x81\x30\x81\x30"},
        {0xFFFF, "\x84\x31\xA4\x39"},
        {0x10000, "\x90\x30\x81\x30"},
        {0x10FFFF, "\xE3\x32\x9A\x35"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(encodeGb(QString::fromUcs4(&c.code, 1)), c.bytes) << std::hex << quint32(c.code);
    // A lone half of a surrogate pair is written as the replacement character, not dropped.
    EXPECT_EQ(encodeGb(QString(QChar(char16_t(0xD800))) + "A"), encodeGb(QString::fromUtf8("\uFFFDA")));
}

TEST(GbCodec, InvalidBytesBecomeReplacementCharacters)
{
    EXPECT_EQ(decodeGb(QByteArray("A\xFF"
                                  "B")),
              QString::fromUtf8("A\uFFFDB"));
    // A lead byte with nothing after it at the end also becomes one replacement character.
    EXPECT_EQ(decodeGb(QByteArray("AB\xCC")), QString::fromUtf8("AB\uFFFD"));
}

TEST(ByteWidth, AsciiCountsOneAndEverythingElseTwo)
{
    EXPECT_EQ(byteWidth(""), 0);
    EXPECT_EQ(byteWidth("ABC 1"), 5);
    EXPECT_EQ(byteWidth(QString::fromUtf8("卫生费A")), 7);
    // The emoji is two UTF-16 units yet counts 2, so width is taken per character, not per unit.
    EXPECT_EQ(byteWidth(QString::fromUtf8("😀")), 2);
}

TEST(ByteWidth, AlignAndCutNeverSplitACharacter)
{
    const QString fee = QString::fromUtf8("卫生费");
    // The three-character fee name has width 6, so two spaces bring it to 8; padding never cuts,
    // so a width of 2 returns it whole.
    EXPECT_EQ(padRight(fee, 8), fee + "  ");
    EXPECT_EQ(padLeft("12", 4), "  12");
    EXPECT_EQ(padLeft("12345", 4), "12345");
    EXPECT_EQ(padRight(fee, 2), fee);

    EXPECT_EQ(cutToWidth(fee, 6), fee);
    // Width 5 fits two characters (width 4) but not the third (width 6).
    EXPECT_EQ(cutToWidth(fee, 5), QString::fromUtf8("卫生"));
    EXPECT_EQ(cutToWidth(QString::fromUtf8("A卫"), 2), "A");
    EXPECT_EQ(cutToWidth(QString::fromUtf8("😀x"), 1), "");
    EXPECT_EQ(cutToWidth("abc", 0), "");

    EXPECT_EQ(fitLeft(fee, 5), QString::fromUtf8("卫生 "));
    EXPECT_EQ(fitLeft("AB", 4), "AB  ");
    // Twelve characters of width 24 are cut to nine (18), then one space makes exactly 19.
    EXPECT_EQ(byteWidth(fitLeft(QString::fromUtf8("摊位管理费用收取标准说明"), 19)), 19);
}

TEST(ShortDate, WritesAndReadsTheProcessFormat)
{
    // Month and day are zero-padded, and an invalid date gives an empty string.
    EXPECT_EQ(shortDate(QDate(2005, 3, 1)), "2005.03.01");
    EXPECT_EQ(shortDate(QDate()), "");

    // Dots, dashes and slashes are all read, as are unpadded parts and surrounding spaces; mixed
    // separators, two-digit years, a February 29 outside a leap year, month 13 and empty text give
    // nullopt.
    const struct
    {
        const char* text;
        QDate date;
    } cases[] = {
        {"2005.03.01", QDate(2005, 3, 1)},
        {"2005-03-01", QDate(2005, 3, 1)},
        {"2005/3/1", QDate(2005, 3, 1)},
        {" 2004.2.29 ", QDate(2004, 2, 29)},
        {"2005.02.29", QDate()},
        {"2005.03-01", QDate()},
        {"05.3.1", QDate()},
        {"", QDate()},
        {"2005.13.01", QDate()},
    };
    for (const auto& c : cases) {
        const std::optional<QDate> parsed = parseShortDate(c.text);
        EXPECT_EQ(parsed.value_or(QDate()), c.date) << c.text;
    }
}

TEST(TextFileDecoding, Utf8FirstThenGb18030AndNothingElse)
{
    using dorvex::text::decodeTextFile;
    const QString chinese = QStringLiteral("INSERT INTO T VALUES ('张三');\n");
    EXPECT_EQ(decodeTextFile(chinese.toUtf8(), "a.sql"), chinese);
    EXPECT_EQ(decodeTextFile(QByteArray("\xEF\xBB\xBF") + chinese.toUtf8(), "a.sql"), chinese);
    EXPECT_EQ(decodeTextFile(dorvex::text::encodeGb(chinese), "a.sql"), chinese);
    EXPECT_EQ(decodeTextFile("plain ascii", "a.sql"), "plain ascii");

    // UTF-8 text with GB18030 text after it is neither; the message names the first byte UTF-8
    // cannot read (counted from 1).
    const QByteArray head = QStringLiteral("-- 说明\n").toUtf8();
    const QByteArray mixed = head + dorvex::text::encodeGb(QStringLiteral("张")) + "\n\xAD'";
    // Makes sure the mixed bytes are not valid GB18030 either, so the failure comes from the mix
    // rather than from one decoder alone.
    ASSERT_GE(dorvex::text::firstInvalidGbByte(mixed), 0);
    try {
        decodeTextFile(mixed, "mixed.sql");
        ADD_FAILURE() << "mixed text was accepted";
    } catch (const dorvex::AppError& error) {
        EXPECT_TRUE(error.message().contains("mixed.sql")) << error.message().toStdString();
        // firstInvalidUtf8Byte counts from 0 while the message counts from 1, hence head.size() +
        // 1.
        EXPECT_TRUE(error.message().contains(QStringLiteral("第 %1 个字节").arg(head.size() + 1)))
            << error.message().toStdString();
    }
    // With a byte order mark in front, the GB18030 text is not accepted.
    EXPECT_THROW(decodeTextFile(QByteArray("\xEF\xBB\xBF") + dorvex::text::encodeGb(QStringLiteral("张")), "b.sql"),
                 dorvex::AppError);
}

TEST(TextFileDecoding, MalformedUtf8IsFoundWhereItStarts)
{
    // The index is where the bad sequence starts, or -1 when every byte is valid; a sequence cut
    // short at the end reports its first byte.
    const struct
    {
        QByteArray bytes;
        qsizetype bad;
    } cases[] = {
        {"abc", -1},
        {"a\xC3\xA9z", -1},
        {"a\xC0\xAFz", 1},           // overlong "/"
        {"ab\xED\xA0\x80", 2},       // a surrogate
        {"\xE4\xB8", 0},             // cut short at the end
        {"x\xF4\x90\x80\x80", 1},    // beyond U+10FFFF
        {"ok\x80", 2},               // a lone continuation byte
        {"\xF0\x9F\x98\x80!", -1},   // four bytes
    };
    for (const auto& c : cases)
        EXPECT_EQ(dorvex::text::firstInvalidUtf8Byte(c.bytes), c.bad) << c.bytes.toHex().toStdString();
}
