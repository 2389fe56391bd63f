#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QStringList>

namespace dorvex {

// Where the generic table editor puts its generated labels and boxes. Pure arithmetic over
// sizes, so that the window only applies what these return.

// Labels of one area are all as wide as the longest of them: its length in GB2312 bytes.
int longestLabelBytes(const QStringList& labels);

// An edit box is `catalogueWidth` widths of the letter W wide; 0 (or a nonsense negative
// width) means 16.
int editBoxWidth(int catalogueWidth, int letterWWidth);

// The control type of an item gives a memo box when it begins with a capital "M" or is
// "备注型" (the memo type the item editor offers); anything else gives an edit box.
bool isMemoControl(const QString& controlType);

struct LabelledBox
{
    QPoint label;
    QRect box;
};

struct FlowLayoutResult
{
    QList<LabelledBox> rows;
    int areaHeight = 0; // 0 when there are no boxes
};

// The edit area: labels and boxes flow left to right from (10, 7) and wrap when a label and its
// box would pass usable width (area width - 18); the last box of every row is stretched to end
// there. A box wider than a whole row is never shrunk. The area is the last row's top + 35
// high, but at most 450 (it scrolls beyond).
FlowLayoutResult flowLayout(int areaWidth, int labelWidth, const QList<QSize>& boxSizes);

// The memo area and the locate dialog: one labelled box per row, rows from `firstTop` stepping
// `rowStep`, each box stretched to end 15 pixels inside the right edge.
struct ColumnLayoutRules
{
    int firstTop;
    int rowStep;
};
inline constexpr ColumnLayoutRules MemoAreaRows{7, 75};
inline constexpr ColumnLayoutRules LocateDialogRows{17, 25};

QList<LabelledBox> columnLayout(const ColumnLayoutRules& rules, int areaWidth, int labelWidth,
                                const QList<QSize>& boxSizes);
// The locate dialog's client height for `boxCount` boxes.
int locateDialogHeight(int boxCount);

} // namespace dorvex
