#pragma once

#include <QString>

namespace dorvex {

// The chart request: what the next chart window shows. A caller fills it and calls ShowChart;
// it is back at its defaults when the program starts and whenever a chart window closes, so a
// caller that sets only the statement gets the plain defaults.
struct TDateRec
{
    QString Title = QStringLiteral("通用数据曲线分析图");
    QString Sql;             // one SELECT on the application database, run unchanged
    QString LeftAxisTitle;   // caption of the value axis
    QString BottomAxisTitle; // caption of the category axis
    int DefaultKind = 0;     // series kind (0 to 5) of a number field with no kind chosen yet
    bool ShowLabels = false; // value labels shown at first
};

// The one request of the process. One thread, so a plain global.
extern TDateRec DateRec;

void ResetDateRec();

} // namespace dorvex
