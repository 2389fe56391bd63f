/*
 * Implements the arrears subcommand. It parses its options, opens the data folder and asks
 * findArrears for the stalls owing rent on the given day. It then sends that one list to a PDF
 * print job, to an export file, or to standard output as a summary line followed by tab-separated
 * rows.
 */
#include "admin/Commands.h"
#include "admin/CommandLine.h"
#include "admin/Console.h"
#include "admin/DataFolderOption.h"

#include "app/DataModules.h"
#include "market/ArrearsList.h"
#include "reports/ExportFile.h"

#include <QDate>

namespace dorvex::admin {

const char* const ArrearsHelp =
    R"(Usage: dorvex-admin arrears [--data DIR] [--date YYYY-MM-DD] [--item NAME] [FILE]

The let stalls that owe rent on the day (default: today): for each, the whole months of
its lease passed since its start date (at most its term) times the monthly rent, less
the amounts of its unified-invoice lines of the rent item paid for this lease (invoices
carrying the lease's start date, or none and written on or after it). A month falls
due on the same day of the next month; paying ahead owes nothing. Stalls without a
start date or with a term of 0 owe nothing.

Without FILE the list is printed as tab-separated lines after a summary line; FILE.pdf
prints it, .xlsx/.xls/.htm/.xml/.txt export it (written whole or not at all).

  --data DIR     the data folder (default: the one ShellDesktop.ini names in the
                 program folder, or the program folder itself)
  --date DATE    the day the arrears are counted on
  --item NAME    the invoice service item that pays rent (default: 摊位租金)
  --help         show this text
)";

namespace {

// Builds a heading line and one line per row, each ended by a newline, reading as many cells per
// row as there are headings. With no rows, only the heading line is returned.
QString tabSeparated(const market::ArrearsRows& rows)
{
    QStringList headings;
    for (const reports::ExportColumn& column : rows.columns())
        headings << column.heading;
    QString text = headings.join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (qsizetype row = 0; row < rows.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < headings.size(); ++column)
            cells << rows.cell(row, column).text;
        text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}

} // namespace

int runArrears(const QStringList& arguments)
{
    const CommandLine line(QStringLiteral("arrears"), arguments,
                           {QStringLiteral("--data"), QStringLiteral("--date"), QStringLiteral("--item")});
    // FILE is optional; a second positional is refused.
    if (line.positional().size() > 1)
        line.fail(QStringLiteral("give at most one file"));
    const QDate date = line.date(QStringLiteral("--date"), QDate::currentDate());
    const QString file = line.positional().value(0);
    // The suffix test ignores case, so out.PDF prints. Any other non-empty name, such as
    // list.xlsx, counts as an export.
    const bool pdf = file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
    const bool exported = !file.isEmpty() && !pdf;
    // Refused before any database is opened.
    if (exported)
        reports::exportFormatOf(file);

    TDataModules modules;
    openDataFolder(modules, line.value(QStringLiteral("--data")));
    // --item falls back to DefaultRentItem when not given.
    const QList<market::StallArrears> stalls = market::findArrears(
        modules.UserADOConnection, date, line.value(QStringLiteral("--item"), market::DefaultRentItem));
    if (pdf) {
        market::arrearsPrintJob(stalls, date).writePdf(file);
    } else if (exported) {
        reports::exportToFile(market::ArrearsRows(stalls), file, reports::exportFormatOf(file));
    } else {
        // Without FILE, the summary line comes first, then the table from tabSeparated.
        writeOut(market::arrearsSummary(stalls, date) + QLatin1Char('\n') +
                    tabSeparated(market::ArrearsRows(stalls)));
    }
    return 0;
}

} // namespace dorvex::admin
