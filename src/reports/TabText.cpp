/*
 * Builds tab-separated text, either as single lines and whole texts in memory or as a streamed
 * file. In the streamed file, lines gather in a buffer that is encoded with text::encodeGb and
 * passed to an ExportSink in large pieces. Both paths flatten values the same way, so a tab or
 * line break never shifts a column.
 */
#include "reports/TabText.h"

#include "platform/text/GbCodec.h"
#include "reports/ExportSink.h"

#include <algorithm>

namespace dorvex::reports {

namespace {

const QString LineEnd = QStringLiteral("\r\n");

bool breaksColumns(QChar c)
{
    return c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// Most values hold no tab or line break: they are appended as they are, without a copy.
void appendFlattened(QString& line, const QString& value)
{
    if (std::none_of(value.begin(), value.end(), breaksColumns)) {
        line += value;
        return;
    }
    for (const QChar c : value)
        line += breaksColumns(c) ? QLatin1Char(' ') : c;
}

} // namespace

QString tabSeparatedLine(const QStringList& values)
{
    QString line;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            line += QLatin1Char('\t');
        appendFlattened(line, values.at(i));
    }
    return line + LineEnd;
}

QString tabSeparatedText(const QStringList& headings, const QList<QStringList>& rows)
{
    // The extra line end gives the empty line between the headings and the rows.
    QString text = tabSeparatedLine(headings) + LineEnd;
    for (const QStringList& row : rows)
        text += tabSeparatedLine(row);
    return text;
}

bool writeTabText(const ExportRows& rows, QIODevice& device, const ExportProgress& progress)
{
    ExportSink sink(device);
    QStringList values;
    for (const ExportColumn& column : rows.columns())
        values.append(column.heading);
    const qsizetype columnCount = values.size();
    // Converted in pieces of many lines: each conversion sets up the converter anew.
    QString pending = tabSeparatedLine(values) + LineEnd;
    const qsizetype count = rows.rowCount();
    for (qsizetype row = 0; row < count; ++row) {
        // The callback is asked at rows 0, 1024, 2048 and so on; a false answer ends the export at
        // once.
        if (progress && row % 1024 == 0 && !progress(row, count))
            return false;
        for (int column = 0; column < columnCount; ++column) {
            if (column > 0)
                pending += QLatin1Char('\t');
            appendFlattened(pending, rows.cell(row, column).text);
        }
        pending += LineEnd;
        // 1 << 18 is 262144 characters; past that the buffer is encoded and emptied, so memory
        // stays bounded however many rows there are.
        if (pending.size() >= 1 << 18) {
            sink.append(text::encodeGb(pending));
            pending.clear();
        }
    }
    sink.append(text::encodeGb(pending));
    sink.flush();
    // A last call with count and count reports completion and can still cancel.
    return !progress || progress(count, count);
}

} // namespace dorvex::reports
