/*
 * Computes pixel positions for the labels and edit boxes of the generated editors. flowLayout
 * packs label-box pairs left to right and wraps when the next pair would pass the usable width.
 * columnLayout puts one pair on each row at a fixed step.
 */
#include "dictionary/EditorLayout.h"

#include "platform/text/ByteWidth.h"

#include <algorithm>

namespace dorvex {

namespace {

constexpr int AreaLeft = 10;
constexpr int FlowTop = 7;
constexpr int Gap = 5;
constexpr int RowGap = 7;
constexpr int BoxRaise = 4;
constexpr int FlowRightMargin = 18;
constexpr int ColumnRightInset = 15;
constexpr int LastRowAllowance = 35;
constexpr int MaxEditAreaHeight = 450;
constexpr int DefaultBoxLetters = 16;

// Stretches a box so that it ends at `right`; a box already reaching past it keeps its width.
void stretchTo(QRect& box, int right)
{
    box.setWidth(std::max(box.width(), right - box.left()));
}

} // namespace

int longestLabelBytes(const QStringList& labels)
{
    int longest = 0;
    for (const QString& label : labels)
        longest = std::max(longest, text::byteWidth(label));
    return longest;
}

int editBoxWidth(int catalogueWidth, int letterWWidth)
{
    // A width of 0 or less falls back to 16 letters: with a W 8 pixels wide, that gives 128.
    return (catalogueWidth > 0 ? catalogueWidth : DefaultBoxLetters) * letterWWidth;
}

bool isMemoControl(const QString& controlType)
{
    const QString kind = controlType.trimmed();
    // After trimming, any kind that starts with M counts, as does 备注型.
    return kind.startsWith(QLatin1Char('M')) || kind == QStringLiteral("备注型");
}

FlowLayoutResult flowLayout(int areaWidth, int labelWidth, const QList<QSize>& boxSizes)
{
    FlowLayoutResult result;
    if (boxSizes.isEmpty())
        return result;
    const int usable = areaWidth - FlowRightMargin;
    int left = AreaLeft;
    int top = FlowTop;
    for (const QSize& size : boxSizes) {
        // The first box never wraps. For example, an area 300 wide leaves 282 usable. With labels
        // 60 wide and boxes 100 wide, the first box spans 75 to 175 and the next pair would start
        // at 180. Since 180+60+100+5 passes 282, that pair wraps.
        if (!result.rows.isEmpty() && left + labelWidth + size.width() + Gap > usable) {
            QRect& previous = result.rows.last().box;
            stretchTo(previous, usable);
            // A box 21 high with its top at 3 puts the next row's labels at 31.
            top = previous.top() + previous.height() + RowGap;
            left = AreaLeft;
        }
        const QPoint label(left, top);
        const QRect box(left + labelWidth + Gap, top - BoxRaise, size.width(), size.height());
        result.rows.append({label, box});
        left = box.left() + box.width() + Gap;
    }
    stretchTo(result.rows.last().box, usable);
    const int lastTop = result.rows.last().label.y();
    // The height covers the last label's top plus 35, but stops at 450 once the labels reach 450.
    result.areaHeight = lastTop >= MaxEditAreaHeight ? MaxEditAreaHeight : lastTop + LastRowAllowance;
    return result;
}

QList<LabelledBox> columnLayout(const ColumnLayoutRules& rules, int areaWidth, int labelWidth,
                                const QList<QSize>& boxSizes)
{
    QList<LabelledBox> rows;
    int top = rules.firstTop;
    for (const QSize& size : boxSizes) {
        QRect box(AreaLeft + labelWidth + Gap, top - BoxRaise, size.width(), size.height());
        box.setWidth(std::max(1, areaWidth - ColumnRightInset - box.left()));
        rows.append({QPoint(AreaLeft, top), box});
        top += rules.rowStep;
    }
    return rows;
}

int locateDialogHeight(int boxCount)
{
    return LocateDialogRows.firstTop + LocateDialogRows.rowStep * boxCount;
}

} // namespace dorvex
