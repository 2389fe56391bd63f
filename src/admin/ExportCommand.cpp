/*
 * Exports one catalogue data set to a file. It checks the two positional arguments and takes the
 * format from the file name before any database is opened. Then it opens the data folder and the
 * set, applies the optional filter and hands the rows to the export writer. Writer notices go to
 * stderr, so a file written with cut cells still ends with exit code 0 and stdout stays empty.
 */
#include "admin/Commands.h"
#include "admin/CommandLine.h"
#include "admin/Console.h"
#include "admin/DataFolderOption.h"

#include "app/DataModules.h"
#include "app/SysParam.h"
#include "dictionary/Catalogue.h"
#include "platform/db/TableCursor.h"
#include "reports/ExportFile.h"
#include "reports/ExportRows.h"

namespace dorvex::admin {

const char* const ExportHelp = R"(Usage: dorvex-admin export [--data DIR] [--filter TEXT] SET FILE

Writes the rows of a data set of the catalogue (a table or a stored query of the
application database Varnolt.MDB, by its identifier in DD_SET, e.g. NM_001 or
SQL_NM_009) to FILE, as the query window exports them: the visible columns under
their catalogue captions, the rows in the set's key order. Dates are written in the
short date format, numbers as numbers in their display format, text as text.

The format comes from FILE's extension:
  .xls          Excel 4.0 worksheet (at most 16,384 rows with the heading row)
  .xlsx         Excel workbook
  .htm, .html   an HTML page (UTF-8) holding one table
  .xml          XML (UTF-8): <rows><row><field name="caption">text</field>...</row></rows>;
                number fields also carry their value in the attribute number="..."
  .txt          tab-separated text (GB18030): the headings, an empty line, the rows

The file is written under a temporary name and takes its name only when whole: a
failure leaves no file and an older file of that name as it was.

  --data DIR     the data folder (default: the one ShellDesktop.ini names in the
                 program folder, or the program folder itself)
  --filter TEXT  only the rows the filter lets through, in the data sets' filter
                 syntax, e.g. "SSGQ='副食区' AND TWMJ>10"
  --help         show this text

A spreadsheet cell holds at most 255 bytes (.xls) or 32,767 characters (.xlsx); a
longer text is cut there, and the cells cut are listed once when the file is written.

Exit code 1 with a message for an unknown set, a bad filter or an unwritable file.
)";

int runExport(const QStringList& arguments)
{
    const CommandLine line(QStringLiteral("export"), arguments, {QStringLiteral("--data"), QStringLiteral("--filter")});
    // Exactly a set and a file are required; fail throws, so nothing below runs on any other
    // count.
    if (line.positional().size() != 2)
        line.fail(QStringLiteral("give the data set and the file"));
    // The set identifier comes first and the file second, e.g. "export NM_001 out.xlsx".
    const QString set = line.positional()[0];
    const QString file = line.positional()[1];
    // Refused before any database is opened.
    const reports::ExportFormat format = reports::exportFormatOf(file);

    // The modules object holds both connections and the table and is not destroyed before
    // exportToFile returns, so the table stays open while its rows are read.
    TDataModules modules;
    openDataFolder(modules, line.value(QStringLiteral("--data")));
    // The set is opened only after openDataFolder has set SysParam.DataPath and opened the
    // catalogue tables and both connections.
    OpenDataSet(modules.UserADOConnection, modules.UserADOTable, set, true);
    modules.UserADOTable.setFilterText(line.value(QStringLiteral("--filter")));

    const reports::DataSetRows rows(modules.UserADOTable);
    QString notice;
    reports::exportToFile(rows, file, format, {}, &notice);
    // A non-empty notice still means the file was written; it is only reported, not treated as a
    // failure.
    if (!notice.isEmpty())
        writeError(notice + QLatin1Char('\n'));
    return 0;
}

} // namespace dorvex::admin
