#pragma once

#include "reports/ExportRows.h"

#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;

namespace dorvex::reports {

// One line of the tab-separated text form, CR LF included. A tab or line break inside a value
// becomes a space, so that every line keeps its columns.
QString tabSeparatedLine(const QStringList& values);

// The text form of rows copied or saved from a grid: the headings separated by tabs, an empty
// line, then one line per row; every line ends with CR LF.
QString tabSeparatedText(const QStringList& headings, const QList<QStringList>& rows);

// All rows in the same text form, as a GB18030 text file (the system's text files are GB2312),
// written as they are read. Returns false when the progress callback cancels.
bool writeTabText(const ExportRows& rows, QIODevice& device, const ExportProgress& progress = {});

} // namespace dorvex::reports
