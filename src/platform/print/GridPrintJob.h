#pragma once

#include "platform/print/PrintJob.h"

#include <QList>
#include <QStringList>

namespace dorvex::print {

// What a grid shows, as texts: the titles of its visible columns and its rows.
struct GridText
{
    QStringList titles;
    QList<QStringList> rows;
};

// Replaces the page macro "%[Today]" by today in the short date format.
QString expandPageMacros(const QString& text);

// A paged printout of a grid (PagedGrid): on every page the centred title, the page text on
// the right (macros expanded), the column titles, as many rows as fit (each as high as its
// text needs) and the page number, with 2 mm margins; the columns share the paper's width.
// More than six columns turn the page sideways.
PrintJob gridPrintJob(const QString& title, const GridText& grid,
                      const QString& pageText = QStringLiteral("%[Today]"));

} // namespace dorvex::print
