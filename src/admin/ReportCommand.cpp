/*
 * Prints one catalogued report to a PDF from the command line. The working date and the macro
 * table are set before the data folder is opened. The report is then found, its definition read
 * and its script run on the application query. A layout is built for the paper's width before the
 * print job writes the file. This order lets the script run with the macros already filled.
 */
#include "admin/Commands.h"
#include "admin/CommandLine.h"
#include "admin/Console.h"
#include "admin/DataFolderOption.h"

#include "app/DataModules.h"
#include "app/MacroTable.h"
#include "app/SysParam.h"
#include "dictionary/Catalogue.h"
#include "platform/db/QueryCursor.h"
#include "reports/ReportLayout.h"
#include "reports/forms/SelectGQForm.h"

#include <QDate>

namespace dorvex::admin {

const char* const ReportHelp = R"(Usage: dorvex-admin report [--data DIR] [--area NAME] [--date YYYY-MM-DD] ID FILE.pdf

Prints the report ID of the report catalogue (RPT_SET, e.g. RB01) to the PDF file
FILE.pdf, with the pages the report window prints: its script run on the
application database (macros replaced), its columns, headings, title, page headers
and footers as its definition lays them out on its paper.

  --data DIR          the data folder (default: the one ShellDesktop.ini names in the
                      program folder, or the program folder itself)
  --area NAME         the management area for the macro ~管区~ (WHERE SSGQ='NAME');
                      without it the macro is empty: all areas
  --date YYYY-MM-DD   the working date of the date macros (default: today)
  --help              show this text

The file is written under a temporary name and takes its name only when whole.
Exit code 1 with a message for an unknown report, a failing statement or an
unwritable file.
)";

int runReport(const QStringList& arguments)
{
    const CommandLine line(QStringLiteral("report"), arguments,
                           {QStringLiteral("--data"), QStringLiteral("--area"), QStringLiteral("--date")});
    if (line.positional().size() != 2)
        line.fail(QStringLiteral("give the report and the PDF file"));
    const QString id = line.positional()[0];
    const QString file = line.positional()[1];
    // The .pdf check ignores case and comes before anything is opened, so "OUT.PDF" is accepted
    // and "out.txt" fails at once.
    if (!file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        line.fail(QStringLiteral("the file must end in .pdf"));
    SysParam.WorkDate = line.date(QStringLiteral("--date"), QDate::currentDate());
    // The table is refilled after WorkDate is set so the date macros use the --date day; the area
    // macro is then set on top of the refilled table.
    RefillMacroTable();
    MacroTable.setValue(QStringLiteral("管区"), areaMacroValue(line.value(QStringLiteral("--area"))));
    TDataModules modules;
    openDataFolder(modules, line.value(QStringLiteral("--data")));

    FindReport(id);
    const reports::ReportDefinition definition = reports::currentReportDefinition(modules);
    reports::runReportScript(modules, definition.script);
    const reports::ReportLayout layout = reports::buildReportLayout(
        definition, modules.UserADOQuery, reports::paperWidth(modules.SysADOConnection, definition.paperType),
        reports::footerLetterWidth());
    // A report without a centred title prints under its id, e.g. "RB01".
    const QString title = layout.setup.title.centre.isEmpty() ? definition.id : layout.setup.title.centre;
    reports::reportPrintJob(title, modules.UserADOQuery, layout.columns, layout.setup).writePdf(file);
    return 0;
}

} // namespace dorvex::admin
