/*
 * Builds a print job that lays plain text out as a Qt text document and paints it page by page.
 * The lambda keeps its own copies of the title, the heading lines and the newline-normalised text.
 * On each paint it builds a fresh document measured against the target device and fills it through
 * writeDocument. It then paints that document in slices one page high.
 */
#include "platform/print/PlainTextJob.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace dorvex::print {

namespace {

void writeDocument(QTextDocument& document, const QString& title, const QStringList& headingLines,
                   const QString& lines)
{
    QTextCursor cursor(&document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    centred.setBottomMargin(8);
    QTextCharFormat heading;
    heading.setFontWeight(QFont::Bold);
    heading.setFontPointSize(14);
    cursor.setBlockFormat(centred);
    cursor.insertText(title, heading);
    QTextBlockFormat plain;
    for (const QString& line : headingLines) {
        // Each heading line gets its own block with an empty character format, so it does not take
        // on the bold title style.
        cursor.insertBlock(plain, QTextCharFormat());
        cursor.insertText(line);
    }
    // Two new blocks leave one empty line between the headings and the body.
    cursor.insertBlock(plain, QTextCharFormat());
    cursor.insertBlock(plain, QTextCharFormat());
    cursor.insertText(lines);
}

} // namespace

PrintJob plainTextPrintJob(const QString& title, const QString& text, const QStringList& headingLines)
{
    QString lines = text;
    // QTextCursor::insertText turns each \n into a block break; the \r of a \r\n would otherwise
    // stay in the text.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return PrintJob(title, [title, headingLines, lines](QPainter& painter, QPagedPaintDevice& device) {
        QTextDocument document;
        document.setDocumentMargin(0);
        QFont font(QStringLiteral("宋体"));
        font.setPointSizeF(11);
        document.setDefaultFont(font);
        // Laying out against the device makes font metrics and page size share the device's
        // resolution.
        document.documentLayout()->setPaintDevice(&device);
        writeDocument(document, title, headingLines, lines);
        const QSizeF page(device.width(), device.height());
        document.setPageSize(page);
        // An empty document still prints one page.
        const int pages = std::max(1, document.pageCount());
        for (int index = 0; index < pages; ++index) {
            if (index > 0)
                device.newPage();
            painter.save();
            // For page index 1 of height h, document y from h to 2h is shown; translating up by h
            // draws that slice at the top of the sheet.
            const QRectF shown(0, index * page.height(), page.width(), page.height());
            painter.translate(0, -shown.top());
            document.drawContents(&painter, shown);
            painter.restore();
        }
    });
}

} // namespace dorvex::print
