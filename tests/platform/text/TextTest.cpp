#include "platform/text/ByteWidth.h"
#include "platform/text/GbCodec.h"
#include "platform/text/ShortDate.h"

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
    EXPECT_EQ(decodeGb(encodeGb(QString::fromUtf8("😀"))), QString::fromUtf8("😀"));
    EXPECT_TRUE(encodeGb(QString()).isEmpty());
}

TEST(GbCodec, InvalidBytesBecomeReplacementCharacters)
{
    EXPECT_EQ(decodeGb(QByteArray("A\xFF"
                                  "B")),
              QString::fromUtf8("A\uFFFDB"));
    EXPECT_EQ(decodeGb(QByteArray("AB\xCC")), QString::fromUtf8("AB\uFFFD"));
}

TEST(ByteWidth, AsciiCountsOneAndEverythingElseTwo)
{
    EXPECT_EQ(byteWidth(""), 0);
    EXPECT_EQ(byteWidth("ABC 1"), 5);
    EXPECT_EQ(byteWidth(QString::fromUtf8("卫生费A")), 7);
    EXPECT_EQ(byteWidth(QString::fromUtf8("😀")), 2);
}

TEST(ByteWidth, AlignAndCutNeverSplitACharacter)
{
    const QString fee = QString::fromUtf8("卫生费");
    EXPECT_EQ(padRight(fee, 8), fee + "  ");
    EXPECT_EQ(padLeft("12", 4), "  12");
    EXPECT_EQ(padLeft("12345", 4), "12345");
    EXPECT_EQ(padRight(fee, 2), fee);

    EXPECT_EQ(cutToWidth(fee, 6), fee);
    EXPECT_EQ(cutToWidth(fee, 5), QString::fromUtf8("卫生"));
    EXPECT_EQ(cutToWidth(QString::fromUtf8("A卫"), 2), "A");
    EXPECT_EQ(cutToWidth(QString::fromUtf8("😀x"), 1), "");
    EXPECT_EQ(cutToWidth("abc", 0), "");

    EXPECT_EQ(fitLeft(fee, 5), QString::fromUtf8("卫生 "));
    EXPECT_EQ(fitLeft("AB", 4), "AB  ");
    EXPECT_EQ(byteWidth(fitLeft(QString::fromUtf8("摊位管理费用收取标准说明"), 19)), 19);
}

TEST(ShortDate, WritesAndReadsTheProcessFormat)
{
    EXPECT_EQ(shortDate(QDate(2005, 3, 1)), "2005.03.01");
    EXPECT_EQ(shortDate(QDate()), "");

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
