/*
 * Converts between stall indexes and cells of a fixed grid, and moves a highlighted stall by key
 * or by page within that grid. Every function is plain arithmetic over the header's constants and
 * a stall count.
 */
#include "market/StallMapLayout.h"

#include <algorithm>

namespace dorvex::market {

QRect stallCellRect(int k)
{
    // Example: stall 13 is in column 3, row 1, so its cell starts at (10 + 64 x 3, 5 + 50) = (202,
    // 55).
    return QRect(StallMapLeft + StallCellWidth * (k % StallsPerRow),
                 StallMapTop + StallRowPitch * (k / StallsPerRow), StallCellWidth, StallCellHeight);
}

int stallCellAt(const QPoint& point, int count)
{
    const int x = point.x() - StallMapLeft;
    const int y = point.y() - StallMapTop;
    // A y in the 5 pixels between a cell's bottom and the next row finds no stall.
    if (x < 0 || y < 0 || x >= StallCellWidth * StallsPerRow || y % StallRowPitch >= StallCellHeight)
        return -1;
    const int k = (y / StallRowPitch) * StallsPerRow + x / StallCellWidth;
    return k < count ? k : -1;
}

QSize stallMapExtent(int count)
{
    if (count <= 0)
        return QSize(0, 0);
    const int columns = std::min(count, StallsPerRow);
    const int rows = (count + StallsPerRow - 1) / StallsPerRow;
    // Example: 13 stalls give 10 columns and 2 rows, so the extent is 20 + 640 by 10 + 50 + 45,
    // which is 660 x 105.
    return QSize(2 * StallMapLeft + StallCellWidth * columns,
                 2 * StallMapTop + StallRowPitch * (rows - 1) + StallCellHeight);
}

int movedStall(int current, StallMove move, int count)
{
    if (count <= 0)
        return -1;
    if (current < 0 || current >= count)
        return 0;
    const int rowStart = current - current % StallsPerRow;
    int target = current;
    switch (move) {
    case StallMove::Left:
        target = current % StallsPerRow > 0 ? current - 1 : current;
        break;
    case StallMove::Right:
        target = current % StallsPerRow < StallsPerRow - 1 ? current + 1 : current;
        break;
    case StallMove::Up:
        target = current - StallsPerRow;
        break;
    case StallMove::Down:
        target = current + StallsPerRow;
        break;
    case StallMove::RowStart:
        target = rowStart;
        break;
    case StallMove::RowEnd:
        // On a short last row, RowEnd stops at the last stall: with 13 stalls, moving from 10
        // gives 12.
        target = std::min(rowStart + StallsPerRow, count) - 1;
        break;
    case StallMove::First:
        target = 0;
        break;
    case StallMove::Last:
        target = count - 1;
        break;
    }
    return target >= 0 && target < count ? target : current;
}

int movedStallByRows(int current, int rows, int count)
{
    if (count <= 0)
        return -1;
    if (current < 0 || current >= count)
        return 0;
    const int target = current + rows * StallsPerRow;
    // Paging up past the top lands in the same column of the first row.
    if (target < 0)
        return current % StallsPerRow;
    if (target >= count) {
        // The same column of the last row when it reaches that far, else the last stall.
        const int lastRowStart = (count - 1) - (count - 1) % StallsPerRow;
        // Example: with 25 stalls, paging three rows down from 7 gives 37. The last row starts at
        // 20, and 27 is past 24, so the result is 24.
        return std::min(lastRowStart + current % StallsPerRow, count - 1);
    }
    return target;
}

} // namespace dorvex::market
