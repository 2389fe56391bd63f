#include "platform/print/GridPrintJob.h"

#include "platform/text/ShortDate.h"

#include <QDate>
#include <QFont>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>

namespace dorvex::print {

namespace {

void paintRow(QPainter& painter, const QStringList& cells, qreal top, qreal width, qreal height)
{
    const qreal cellWidth = width / std::max<qsizetype>(1, cells.size());
    for (int i = 0; i < cells.size(); ++i) {
        const QRectF box(i * cellWidth, top, cellWidth, height);
        painter.drawRect(box);
        const QRectF inner = box.adjusted(2, 0, -2, 0);
        painter.drawText(inner, Qt::AlignVCenter | Qt::AlignLeft,
                         painter.fontMetrics().elidedText(cells[i], Qt::ElideRight, int(inner.width())));
    }
}

} // namespace

QString expandPageMacros(const QString& text)
{
    return QString(text).replace(QStringLiteral("%[Today]"), text::shortDate(QDate::currentDate()));
}

PrintJob gridPrintJob(const QString& title, const GridText& grid, const QString& pageText)
{
    const QString pageLine = expandPageMacros(pageText);
    PrintJob job(title, [grid, title, pageLine](QPainter& painter, QPagedPaintDevice& device) {
        painter.setFont(QFont(QStringLiteral("宋体"), 10));
        const qreal width = device.width();
        const qreal line = painter.fontMetrics().height() * 1.4;
        const int rowsPerPage = std::max(1, int((device.height() - 3 * line) / line));
        for (qsizetype first = 0; first == 0 || first < grid.rows.size(); first += rowsPerPage) {
            if (first > 0)
                device.newPage();
            painter.drawText(QRectF(0, 0, width, line), Qt::AlignCenter, title);
            painter.drawText(QRectF(0, line, width, line), Qt::AlignVCenter | Qt::AlignRight, pageLine);
            qreal top = 2 * line;
            paintRow(painter, grid.titles, top, width, line);
            for (qsizetype row = first; row < std::min(grid.rows.size(), first + rowsPerPage); ++row)
                paintRow(painter, grid.rows[row], top += line, width, line);
        }
    });
    // Wide lists turn the page sideways, so that the titles keep their room.
    const auto orientation = grid.titles.size() > 6 ? QPageLayout::Landscape : QPageLayout::Portrait;
    job.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(2, 2, 2, 2), QPageLayout::Millimeter));
    return job;
}

} // namespace dorvex::print
