#include "platform/print/PlainTextJob.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextDocument>
#include <algorithm>

namespace dorvex::print {

PrintJob plainTextPrintJob(const QString& title, const QString& text)
{
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return PrintJob(title, [lines](QPainter& painter, QPagedPaintDevice& device) {
        QTextDocument document;
        document.setDocumentMargin(0);
        QFont font(QStringLiteral("宋体"));
        font.setPointSizeF(11);
        document.setDefaultFont(font);
        document.documentLayout()->setPaintDevice(&device);
        document.setPlainText(lines);
        const QSizeF page(device.width(), device.height());
        document.setPageSize(page);
        const int pages = std::max(1, document.pageCount());
        for (int index = 0; index < pages; ++index) {
            if (index > 0)
                device.newPage();
            painter.save();
            const QRectF shown(0, index * page.height(), page.width(), page.height());
            painter.translate(0, -shown.top());
            document.drawContents(&painter, shown);
            painter.restore();
        }
    });
}

} // namespace dorvex::print
