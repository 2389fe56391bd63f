/*
 * Tests the editor layout helpers: label widths in GB2312 bytes, edit box widths from a letter
 * count, memo type detection, and the pixel geometry of flowing field rows, stacked memo rows and
 * locate dialog rows.
 */
#include "dictionary/EditorLayout.h"

#include <gtest/gtest.h>

using namespace dorvex;

TEST(EditorLayout, LabelWidthCountsGb2312BytesAndBoxWidthDefaultsTo16Letters)
{
    // Each of the four Chinese characters takes two bytes in GB2312, so 8 beats the five bytes of
    // the ASCII label, and the empty label counts 0.
    EXPECT_EQ(longestLabelBytes({QStringLiteral("所属管区"), QStringLiteral("TWBH1"), QString()}), 8);
    EXPECT_EQ(longestLabelBytes({}), 0);
    EXPECT_EQ(editBoxWidth(10, 9), 90);
    // A letter count of zero or less falls back to 16 letters: 16 * 9 = 144.
    EXPECT_EQ(editBoxWidth(0, 9), 144);
    EXPECT_EQ(editBoxWidth(-3, 9), 144);
}

TEST(EditorLayout, MemoBoxesForCapitalMAndTheMemoType)
{
    const struct
    {
        const char* type;
        bool memo;
    } cases[] = {{"M", true}, {" Memo", true}, {"备注型", true}, {"文本型", false},
                 {"", false}, {"memo", false}, {"E", false}};
    // Matching is case sensitive, so "memo" gives a plain box, while the leading space of " Memo"
    // does not stop a match.
    for (const auto& c : cases)
        EXPECT_EQ(isMemoControl(QString::fromUtf8(c.type)), c.memo) << c.type;
}

TEST(EditorLayout, BoxesFlowWrapAndTheLastOfEachRowReachesTheEdge)
{
    // Usable width 500 - 18 = 482; label 40 wide; boxes 100 wide, 21 high.
    const QList<QSize> boxes(6, QSize(100, 21));
    const FlowLayoutResult layout = flowLayout(500, 40, boxes);
    ASSERT_EQ(layout.rows.size(), 6);
    // Row 1: 10 | 55..155, 160 | 205..305; the third (310 + 40 + 100 + 5 = 455) still fits.
    EXPECT_EQ(layout.rows[0].label, QPoint(10, 7));
    EXPECT_EQ(layout.rows[0].box, QRect(55, 3, 100, 21));
    EXPECT_EQ(layout.rows[1].box.left(), 205);
    EXPECT_EQ(layout.rows[2].box.left(), 355);
    // The last box of the row is widened from 455 to the usable edge at 482.
    EXPECT_EQ(layout.rows[2].box.right() + 1, 482);
    // Row 2 starts below the stretched box: 3 + 21 + 7.
    EXPECT_EQ(layout.rows[3].label, QPoint(10, 31));
    EXPECT_EQ(layout.rows[3].box, QRect(55, 27, 100, 21));
    EXPECT_EQ(layout.rows[5].box.right() + 1, 482);
    EXPECT_EQ(layout.rows[4].box.width(), 100);
    // Area height is the last row's label top plus 35.
    EXPECT_EQ(layout.areaHeight, 31 + 35);
}

TEST(EditorLayout, AreaHeightStopsAt450AndATooWideBoxIsNotShrunk)
{
    // One box per row, rows 24 apart (box raised 4, 21 high, 7 between): the 20th row starts at
    // 7 + 19 * 24 = 463, the 19th at 439.
    const FlowLayoutResult many = flowLayout(300, 40, QList<QSize>(20, QSize(250, 21)));
    EXPECT_EQ(many.rows.last().label.y(), 463);
    EXPECT_EQ(many.areaHeight, 450);
    const FlowLayoutResult few = flowLayout(300, 40, QList<QSize>(19, QSize(250, 21)));
    EXPECT_EQ(few.areaHeight, 439 + 35);

    // A 400-wide box in a 200-wide area keeps its width.
    const FlowLayoutResult wide = flowLayout(200, 40, {QSize(400, 21)});
    EXPECT_EQ(wide.rows[0].box.width(), 400);
    EXPECT_EQ(flowLayout(200, 40, {}).areaHeight, 0);
}

TEST(EditorLayout, MemoAndLocateRowsStackAndStretch)
{
    const auto memos = columnLayout(MemoAreaRows, 600, 32, {QSize(80, 20), QSize(80, 20)});
    ASSERT_EQ(memos.size(), 2);
    EXPECT_EQ(memos[1].label, QPoint(10, 82));
    // The memo box starts 5 past the 32-wide label at 10 and stretches to 15 short of the width.
    EXPECT_EQ(memos[1].box, QRect(47, 78, 600 - 15 - 47, 20));

    const auto boxes = columnLayout(LocateDialogRows, 300, 16, {QSize(8, 21), QSize(8, 21), QSize(8, 21)});
    EXPECT_EQ(boxes[2].label, QPoint(10, 67));
    // A 16-wide label gives box left 10 + 16 + 5 = 31, with the same right margin of 15.
    EXPECT_EQ(boxes[2].box, QRect(31, 63, 300 - 15 - 31, 21));
    EXPECT_EQ(locateDialogHeight(3), 92);
}
