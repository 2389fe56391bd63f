#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace dorvex::market {

// Where the stall map puts its stalls: cells 64 x 45 pixels, ten to a row side by side, rows 50
// pixels apart, the first at (10, 5) of the map.
inline constexpr int StallCellWidth = 64;
inline constexpr int StallCellHeight = 45;
inline constexpr int StallRowPitch = 50;
inline constexpr int StallsPerRow = 10;
inline constexpr int StallMapLeft = 10;
inline constexpr int StallMapTop = 5;

// The place of stall k (from 0) in the map.
QRect stallCellRect(int k);
// The stall under a point of the map, -1 where there is none (between rows, past the last).
int stallCellAt(const QPoint& point, int count);
// What the map needs to show all of `count` stalls, with the same margin on the far sides.
QSize stallMapExtent(int count);

// Keyboard moves over the stalls; a move that would leave them stays put.
enum class StallMove { Left, Right, Up, Down, RowStart, RowEnd, First, Last };
int movedStall(int current, StallMove move, int count);
// A page up or down: by the given number of rows, kept within the stalls.
int movedStallByRows(int current, int rows, int count);

} // namespace dorvex::market
