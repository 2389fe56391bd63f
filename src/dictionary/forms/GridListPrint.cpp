/*
 * Turns what a grid shows into a paged printout. gridText copies the titles and cell texts of the
 * visible columns when the job is made. The paint function that GridListPrintJob builds captures
 * those texts, the title and the finished date line. On each page it draws the title, the date
 * line, the heading row and as many data rows as fit. paintRow draws each row as boxes of equal
 * width.
 */
#include "dictionary/forms/GridListPrint.h"

#include "platform/ui/DataSetModel.h"
#include "platform/ui/DbGrid.h"

#include <QDate>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>

namespace dorvex {

namespace {

// The page text of the date line, and the macro it holds.
const QString TodayMacro = QStringLiteral("%[Today]");
// The date line is the macro and nothing else, so after substitution it reads as the bare date.
const QString DateLine = TodayMacro;

// The grid's visible columns: their titles, and the rows as texts.
struct GridText
{
    QStringList titles;
    QList<QStringList> rows;
};

GridText gridText(const ui::DbGrid& grid)
{
    const ui::DataSetModel& model = grid.dataModel();
    // Hidden columns are left out, so the printout has the same columns as the screen.
    QList<int> columns;
    for (int column = 0; column < model.columnCount(); ++column)
        if (!grid.isColumnHidden(column))
            columns.append(column);
    GridText text;
    for (int column : columns)
        text.titles << model.headerData(column, Qt::Horizontal).toString();
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int column : columns)
            cells << model.data(model.index(row, column)).toString();
        text.rows << cells;
    }
    return text;
}

void paintRow(QPainter& painter, const QStringList& cells, qreal top, qreal width, qreal height)
{
    // Every cell gets an equal share of the width: 800 across 4 cells gives 200 each. The max with
    // 1 keeps an empty list from dividing by zero.
    const qreal cellWidth = width / std::max<qsizetype>(1, cells.size());
    for (int i = 0; i < cells.size(); ++i) {
        const QRectF box(i * cellWidth, top, cellWidth, height);
        painter.drawRect(box);
        // The text is inset by 2 on each side so it stays clear of the box lines, and it is cut
        // with an ellipsis to fit.
        const QRectF inner = box.adjusted(2, 0, -2, 0);
        painter.drawText(inner, Qt::AlignVCenter | Qt::AlignLeft,
                         painter.fontMetrics().elidedText(cells[i], Qt::ElideRight, int(inner.width())));
    }
}

} // namespace

QString TodayText()
{
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
}

print::PrintJob GridListPrintJob(const ui::DbGrid& grid, const QString& title)
{
    const GridText text = gridText(grid);
    // The date is filled in once, when the job is made, so every page shows the same day even if
    // printing runs past midnight.
    const QString dateLine = QString(DateLine).replace(TodayMacro, TodayText());
    print::PrintJob job(title, [text, title, dateLine](QPainter& painter, QPagedPaintDevice& device) {
        painter.setFont(QFont(QStringLiteral("宋体"), 10));
        const qreal width = device.width();
        const qreal line = painter.fontMetrics().height() * 1.4;
        const int rowsPerPage = std::max(1, int((device.height() - 3 * line) / line));
        // The first == 0 test makes sure a list with no rows still prints one page with its title
        // and headings.
        for (qsizetype first = 0; first == 0 || first < text.rows.size(); first += rowsPerPage) {
            if (first > 0)
                device.newPage();
            // The page texts: the centred title and the date line.
            painter.drawText(QRectF(0, 0, width, line), Qt::AlignCenter, title);
            painter.drawText(QRectF(0, line, width, line), Qt::AlignVCenter | Qt::AlignRight, dateLine);
            // The heading row sits at 2 lines. Each data row moves top down one line before it is
            // painted, so the first data row sits at 3 lines.
            qreal top = 2 * line;
            paintRow(painter, text.titles, top, width, line);
            for (qsizetype row = first; row < std::min(text.rows.size(), first + rowsPerPage); ++row)
                paintRow(painter, text.rows[row], top += line, width, line);
        }
    });
    // Wide lists turn the page sideways, so that the titles keep their room.
    const auto orientation = text.titles.size() > 6 ? QPageLayout::Landscape : QPageLayout::Portrait;
    job.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(2, 2, 2, 2), QPageLayout::Millimeter));
    return job;
}

} // namespace dorvex
