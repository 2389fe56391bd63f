#include "admin/Commands.h"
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

namespace {

struct ReportOptions
{
    QString dataFolder;
    QString area;
    QDate workDate = QDate::currentDate();
    QString id;
    QString file;
};

ReportOptions parseOptions(const QStringList& arguments)
{
    ReportOptions options;
    QStringList positional;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--data") || argument == QLatin1String("--area") ||
            argument == QLatin1String("--date")) {
            if (i + 1 >= arguments.size())
                throw UsageError(QStringLiteral("report: %1 needs a value").arg(argument));
            const QString value = arguments[++i];
            if (argument == QLatin1String("--data")) {
                options.dataFolder = value;
            } else if (argument == QLatin1String("--area")) {
                options.area = value;
            } else {
                options.workDate = QDate::fromString(value, Qt::ISODate);
                if (!options.workDate.isValid())
                    throw UsageError(QStringLiteral("report: %1 is not a date YYYY-MM-DD").arg(value));
            }
        } else if (argument.startsWith(QLatin1String("--"))) {
            throw UsageError(QStringLiteral("report: unknown option %1").arg(argument));
        } else {
            positional.append(argument);
        }
    }
    if (positional.size() != 2)
        throw UsageError(QStringLiteral("report: give the report and the PDF file"));
    if (!positional[1].endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        throw UsageError(QStringLiteral("report: the file must end in .pdf"));
    options.id = positional[0];
    options.file = positional[1];
    return options;
}

} // namespace

int runReport(const QStringList& arguments)
{
    const ReportOptions options = parseOptions(arguments);
    SysParam.WorkDate = options.workDate;
    RefillMacroTable();
    MacroTable.setValue(QStringLiteral("管区"), areaMacroValue(options.area));
    TDataModules modules;
    openDataFolder(modules, options.dataFolder);

    FindReport(options.id);
    const reports::ReportDefinition definition = reports::currentReportDefinition(modules);
    reports::runReportScript(modules, definition.script);
    const reports::ReportLayout layout = reports::buildReportLayout(
        definition, modules.UserADOQuery, reports::paperWidth(modules.SysADOConnection, definition.paperType),
        reports::footerLetterWidth());
    const QString title = layout.setup.title.centre.isEmpty() ? definition.id : layout.setup.title.centre;
    reports::reportPrintJob(title, modules.UserADOQuery, layout.columns, layout.setup).writePdf(options.file);
    return 0;
}

} // namespace dorvex::admin
