#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace dorvex::print {

// One cell of a grid's headings when a heading holds levels split at "|": "租金|月租金" is
// "租金" above "月租金". Neighbouring columns whose headings begin with the same levels share
// the cell of those levels; a heading with fewer levels than others reaches down to the last.
struct HeadingCell
{
    QString text;
    int level = 0;       // from 0, the top
    int levelCount = 1;  // levels it covers downwards
    int firstColumn = 0; // columns it covers, both ends included
    int lastColumn = 0;
};

// The number of heading levels: the most parts of any heading (1 for none).
int headingLevels(const QStringList& headings);
// Every cell, level by level from the top, left to right within a level.
QList<HeadingCell> headingCells(const QStringList& headings);

} // namespace dorvex::print
