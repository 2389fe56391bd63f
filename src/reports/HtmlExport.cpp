#include "reports/HtmlExport.h"

#include "reports/ExportSink.h"
#include "reports/MarkupText.h"

#include <QIODevice>

namespace dorvex::reports {

bool writeHtml(const ExportRows& rows, QIODevice& device, const ExportProgress& progress)
{
    ExportSink sink(device);
    const QList<ExportColumn> columns = rows.columns();
    QString head = QStringLiteral(
        "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>ExpGrid</title>\n"
        "<style>table{border-collapse:collapse}th,td{border:1px solid #999;padding:2px 4px;"
        "white-space:pre-wrap}td.n{text-align:right}</style>\n</head>\n<body>\n<table>\n<thead>\n<tr>");
    for (const ExportColumn& column : columns)
        head += QStringLiteral("<th>") + escapedMarkup(column.heading) + QStringLiteral("</th>");
    head += QStringLiteral("</tr>\n</thead>\n<tbody>\n");
    sink.append(head.toUtf8());

    const qsizetype count = rows.rowCount();
    QString line;
    for (qsizetype row = 0; row < count; ++row) {
        if (progress && row % 1024 == 0 && !progress(row, count))
            return false;
        line = QStringLiteral("<tr>");
        for (int column = 0; column < columns.size(); ++column) {
            const ExportCell cell = rows.cell(row, column);
            line += cell.number ? QStringLiteral("<td class=\"n\">") : QStringLiteral("<td>");
            line += escapedMarkup(cell.text);
            line += QStringLiteral("</td>");
        }
        line += QStringLiteral("</tr>\n");
        sink.append(line.toUtf8());
    }
    sink.append(QByteArrayLiteral("</tbody>\n</table>\n</body>\n</html>\n"));
    sink.flush();
    return !progress || progress(count, count);
}

} // namespace dorvex::reports
