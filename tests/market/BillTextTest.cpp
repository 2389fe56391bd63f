// The texts a bill prints: box filling, amounts in their digit boxes, the lines of the forms.
#include "market/BillAmounts.h"
#include "market/BillBoxText.h"
#include "market/BillLineText.h"
#include "platform/error/AppError.h"
#include "platform/text/ByteWidth.h"

#include <gtest/gtest.h>

using namespace dorvex;
using namespace dorvex::market;

namespace {

Currency money(const char* text)
{
    // The text must parse; the optional is dereferenced without a check.
    return *Currency::parse(QString::fromLatin1(text));
}

QString blanks(int count)
{
    return QString(count, u' ');
}

} // namespace

TEST(BillBoxText, FillsLinesByTokensUntilTheyReachTheWidth)
{
    const QString twentyFive = QString(25, QChar(0x6c49)); // 汉 x 25
    // Width counts bytes, two for a CJK character, so 25 汉 at width 40 make a line of 20 and a
    // line of 5; empty text gives no lines.
    const struct
    {
        QString text;
        int width;
        QStringList lines;
    } cases[] = {
        {QStringLiteral("ABC DEF"), 4, {QStringLiteral("ABC "), QStringLiteral("DEF")}},
        {twentyFive, 40, {QString(20, QChar(0x6c49)), QString(5, QChar(0x6c49))}},
        {QStringLiteral("2024"), 4, {QStringLiteral("2024")}},
        {QStringLiteral("3"), 2, {QStringLiteral("3")}},
        {QString(), 40, {}},
        // A run ends after the mark that ends it, and after a full stop not followed by a letter or digit.
        {QStringLiteral("12.50元,OK"), 2, {QStringLiteral("12.50"), QStringLiteral("元"), QStringLiteral(",OK")}},
        {QStringLiteral("a,b"), 1, {QStringLiteral("a,"), QStringLiteral("b")}},
        {QStringLiteral("End. Go"), 3, {QStringLiteral("End."), QStringLiteral(" Go")}},
        // A line passes the width by less than its last token.
        {QStringLiteral("AB CDEFGH"), 4, {QStringLiteral("AB CDEFGH")}},
        {QStringLiteral("张三ABC"), 3, {QStringLiteral("张三"), QStringLiteral("ABC")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(billBoxLines(c.text, c.width), c.lines) << c.text.toStdString() << " at " << c.width;
}

TEST(BillAmounts, CapitalTotalsFillThePlacesFromTheRight)
{
    // b is an empty place of two blanks, and gap is the three blanks between places.
    const QString b = QStringLiteral("  ");
    const QString gap = QStringLiteral("   ");
    // Places above the highest non-zero digit are blank, but 元, 角 and 分 always print, so 0.00
    // shows three 零, and 0.005 rounds up to 壹 in 分.
    const struct
    {
        const char* total;
        QStringList receipt; // 万 千 佰 拾 元 角 分
    } cases[] = {
        {"0.00", {b, b, b, b, QStringLiteral("零"), QStringLiteral("零"), QStringLiteral("零")}},
        {"5.00", {b, b, b, b, QStringLiteral("伍"), QStringLiteral("零"), QStringLiteral("零")}},
        {"1234.50",
         {b, QStringLiteral("壹"), QStringLiteral("贰"), QStringLiteral("叁"), QStringLiteral("肆"),
          QStringLiteral("伍"), QStringLiteral("零")}},
        {"99999.99", QStringList(7, QStringLiteral("玖"))},
        {"0.005", {b, b, b, b, QStringLiteral("零"), QStringLiteral("零"), QStringLiteral("壹")}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(capitalPlaces(money(c.total), ReceiptPlaces, ReceiptFormName), c.receipt) << c.total;
        // The receipt total joins its seven places with gaps and ends with one blank place; the
        // invoice total puts a blank place in front, making eight places, and ends on 分.
        EXPECT_EQ(receiptCapitalTotal(money(c.total)), c.receipt.join(gap) + b) << c.total;
        EXPECT_EQ(invoiceCapitalTotal(money(c.total)), (QStringList{b} + c.receipt).join(gap)) << c.total;
    }
    // 3600 on the invoice's eight places: two blank places, then 叁 陆 and four 零.
    EXPECT_EQ(invoiceCapitalTotal(money("3600")), (QStringList{b, b, QStringLiteral("叁"), QStringLiteral("陆"),
                                                              QStringLiteral("零"), QStringLiteral("零"),
                                                              QStringLiteral("零"), QStringLiteral("零")})
                                                     .join(gap));
    // spacedDigits fills every place with a digit, leading zeros included, one blank apart.
    EXPECT_EQ(spacedDigits(money("1234.50"), InvoicePlaces, InvoiceFormName), QStringLiteral("0 0 1 2 3 4 5 0"));
    EXPECT_EQ(spacedDigits(money("108"), ReceiptPlaces, ReceiptFormName), QStringLiteral("0 0 1 0 8 0 0"));
}

TEST(BillAmounts, AnAmountTheFormCannotHoldIsRefusedNamingTheRange)
{
    // Each refusal must name the form and its largest amount; a negative amount is refused just as
    // one that is too large, and 999999.99 is the most the invoice's eight places take.
    const struct
    {
        const char* amount;
        int places;
        // A reference member, bound to the form-name constants the cases name.
        const QString& form;
        const char* range;
    } refused[] = {
        {"100000", ReceiptPlaces, ReceiptFormName, "99999.99"},
        {"99999.995", ReceiptPlaces, ReceiptFormName, "99999.99"}, // rounds up to 100000.00
        {"1000000", InvoicePlaces, InvoiceFormName, "999999.99"},
        {"-0.01", ReceiptPlaces, ReceiptFormName, "99999.99"},
    };
    for (const auto& r : refused) {
        try {
            spacedDigits(money(r.amount), r.places, r.form);
            ADD_FAILURE() << r.amount << " was printed";
        } catch (const AppError& error) {
            EXPECT_TRUE(error.message().contains(r.form)) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QString::fromLatin1(r.range))) << error.message().toStdString();
        }
    }
    EXPECT_NO_THROW(spacedDigits(money("999999.99"), InvoicePlaces, InvoiceFormName));
}

TEST(BillLineText, ReceiptLinePutsEachValueInItsColumn)
{
    // The fee name and 13 blanks, the unit, 2 blanks and 12, 3 blanks and 1.50, a blank and the
    // spaced digits, one blank and the 40 places of the remark.
    EXPECT_EQ(receiptFeeLine({QStringLiteral("卫生费"), QStringLiteral("平米"), QStringLiteral("12"), money("1.5"),
                              money("108"), QString()}),
              QStringLiteral("卫生费") + blanks(13) + QStringLiteral("平米") + blanks(2) + QStringLiteral("12") +
                  blanks(3) + QStringLiteral("1.50") + blanks(1) + QStringLiteral("0 0 1 0 8 0 0") + blanks(1) +
                  blanks(40));

    // A long name is cut without splitting a character; a long unit keeps its text and the later
    // columns stay put where their padding allows.
    const QString cut = receiptFeeLine({QStringLiteral("一二三四五六七八九十"), QStringLiteral("平方米"),
                                        QStringLiteral("5"), money("2"), money("10"), QStringLiteral("备注")});
    // In the first line the digits start after 6 + 13 + 4 + 2 + 2 + 3 + 4 + 1 = 35 bytes, and the
    // line ends at 35 + 13 + 1 + 40 = 89; the cut line must keep both figures, so the padding
    // takes up the wider unit.
    EXPECT_TRUE(cut.startsWith(QStringLiteral("一二三四五六七八九 平方米 ")));
    const qsizetype digits = cut.indexOf(QStringLiteral("0 0 0 1 0 0 0"));
    EXPECT_EQ(text::byteWidth(cut.left(digits)), 35) << "the amount digits stay under their boxes";
    EXPECT_EQ(text::byteWidth(cut), 89);
}

TEST(BillLineText, InvoiceLinePutsEachValueInItsColumn)
{
    // 摊位租金 is 8 bytes, and 8 blanks pad it to 16; the price prints with two decimals and the
    // amount as the eight spaced digits of 3600.00.
    EXPECT_EQ(invoiceServiceLine({QStringLiteral("摊位租金"), QStringLiteral("2024.01.01至2024.12.31"),
                                  QStringLiteral("月"), QStringLiteral("12"), money("300"), money("3600")}),
              QStringLiteral("摊位租金") + blanks(8) + QStringLiteral("2024.01.01至2024.12.31") + blanks(1) +
                  QStringLiteral("月") + blanks(2) + blanks(5) + QStringLiteral("12") + blanks(3) +
                  QStringLiteral("300.00") + blanks(1) + QStringLiteral("0 0 3 6 0 0 0 0"));
    // 1000000 needs a seventh place left of the point, which the invoice's eight places lack, so
    // building the line throws.
    EXPECT_THROW(invoiceServiceLine({QStringLiteral("租金"), {}, {}, QStringLiteral("1"), money("1000000"),
                                     money("1000000")}),
                 AppError);
}
