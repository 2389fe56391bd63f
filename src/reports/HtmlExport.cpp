/*
 * Writes the rows as one HTML table through an ExportSink. It builds the head and the heading row
 * in one string, then gathers row markup and hands it to the sink as UTF-8 in pieces of about 256
 * K characters, then closes the document and flushes. Progress is checked every 1024 rows and once
 * at the end. A false answer returns false without writing the closing tags.
 */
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
    // Converted in pieces of many rows: each conversion has its own cost.
    QString pending;
    for (qsizetype row = 0; row < count; ++row) {
        // row % 1024 == 0 also holds for row 0, so the callback first sees 0 of count.
        if (progress && row % 1024 == 0 && !progress(row, count))
            return false;
        pending += QLatin1String("<tr>");
        for (int column = 0; column < columns.size(); ++column) {
            const ExportCell cell = rows.cell(row, column);
            // Cells carrying a number get class "n", which the style aligns right.
            pending += cell.number ? QLatin1String("<td class=\"n\">") : QLatin1String("<td>");
            pending += escapedMarkup(cell.text);
            pending += QLatin1String("</td>");
        }
        pending += QLatin1String("</tr>\n");
        // 1 << 18 is 262144 UTF-16 characters, the point at which pending is converted and
        // emptied.
        if (pending.size() >= 1 << 18) {
            sink.append(pending.toUtf8());
            pending.clear();
        }
    }
    sink.append(pending.toUtf8());
    sink.append(QByteArrayLiteral("</tbody>\n</table>\n</body>\n</html>\n"));
    sink.flush();
    // The final call reports count of count, and its answer decides the result even after the
    // whole page was written.
    return !progress || progress(count, count);
}

} // namespace dorvex::reports
