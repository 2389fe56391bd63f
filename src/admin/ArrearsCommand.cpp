#include "admin/Commands.h"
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

struct ArrearsOptions
{
    QString dataFolder;
    QDate date = QDate::currentDate();
    QString item = market::DefaultRentItem;
    QString file;
};

ArrearsOptions parseOptions(const QStringList& arguments)
{
    ArrearsOptions options;
    QStringList positional;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--data") || argument == QLatin1String("--date") ||
            argument == QLatin1String("--item")) {
            if (i + 1 >= arguments.size())
                throw UsageError(QStringLiteral("arrears: %1 needs a value").arg(argument));
            const QString value = arguments[++i];
            if (argument == QLatin1String("--data")) {
                options.dataFolder = value;
            } else if (argument == QLatin1String("--item")) {
                options.item = value;
            } else {
                options.date = QDate::fromString(value, Qt::ISODate);
                if (!options.date.isValid())
                    throw UsageError(QStringLiteral("arrears: %1 is not a date YYYY-MM-DD").arg(value));
            }
        } else if (argument.startsWith(QLatin1String("--"))) {
            throw UsageError(QStringLiteral("arrears: unknown option %1").arg(argument));
        } else {
            positional.append(argument);
        }
    }
    if (positional.size() > 1)
        throw UsageError(QStringLiteral("arrears: give at most one file"));
    if (!positional.isEmpty())
        options.file = positional.first();
    return options;
}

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
    const ArrearsOptions options = parseOptions(arguments);
    const bool pdf = options.file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
    // Refused before any database is opened.
    const std::optional<reports::ExportFormat> format =
        options.file.isEmpty() || pdf ? std::nullopt : std::optional(reports::exportFormatOf(options.file));

    TDataModules modules;
    openDataFolder(modules, options.dataFolder);
    const QList<market::StallArrears> stalls =
        market::findArrears(modules.UserADOConnection, options.date, options.item);
    if (pdf) {
        market::arrearsPrintJob(stalls, options.date).writePdf(options.file);
    } else if (format) {
        reports::exportToFile(market::ArrearsRows(stalls), options.file, *format);
    } else {
        writeOut(market::arrearsSummary(stalls, options.date) + QLatin1Char('\n') +
                    tabSeparated(market::ArrearsRows(stalls)));
    }
    return 0;
}

} // namespace dorvex::admin
