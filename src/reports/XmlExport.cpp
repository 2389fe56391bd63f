/*
 * Streams rows into an XML document. The header goes to the sink first. Each row is then built as
 * text and converted to UTF-8 on its own. A closing tag and a flush end the document.
 */
#include "reports/XmlExport.h"

#include "reports/ExportSink.h"
#include "reports/MarkupText.h"

#include <QIODevice>
#include <QLocale>

namespace dorvex::reports {

bool writeXml(const ExportRows& rows, QIODevice& device, const ExportProgress& progress)
{
    ExportSink sink(device);
    sink.append(QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rows>\n"));
    const QList<ExportColumn> columns = rows.columns();
    QStringList openings;
    for (const ExportColumn& column : columns)
        openings.append(QStringLiteral("    <field name=\"") + escapedMarkup(column.heading) + QLatin1Char('"'));

    const qsizetype count = rows.rowCount();
    QString text;
    for (qsizetype row = 0; row < count; ++row) {
        if (progress && row % 1024 == 0 && !progress(row, count))
            return false;
        text = QStringLiteral("  <row>\n");
        for (int column = 0; column < columns.size(); ++column) {
            const ExportCell cell = rows.cell(row, column);
            text += openings.at(column);
            if (cell.number)
                text += QStringLiteral(" number=\"") + QString::number(*cell.number, 'g', QLocale::FloatingPointShortest) + QLatin1Char('"');
            // An empty text gives a self-closing element even when a number attribute was written.
            text += cell.text.isEmpty()
                        ? QStringLiteral("/>\n")
                        : QLatin1Char('>') + escapedMarkup(cell.text) + QStringLiteral("</field>\n");
        }
        text += QStringLiteral("  </row>\n");
        sink.append(text.toUtf8());
    }
    sink.append(QByteArrayLiteral("</rows>\n"));
    sink.flush();
    return !progress || progress(count, count);
}

} // namespace dorvex::reports
