/*
 * Implements the check command. It accepts only --data and resolves the data folder. It runs the
 * data check against the market's book rules, prints the report for that folder and turns the
 * report's outcome into the exit code.
 */
#include "admin/Commands.h"
#include "admin/CommandLine.h"
#include "admin/Console.h"
#include "admin/DataFolderOption.h"

#include "app/DataCheck.h"
#include "market/BookRules.h"

namespace dorvex::admin {

const char* const CheckHelp = R"(Usage: dorvex-admin check [--data DIR]

Checks the data folder's Sysinfo.mdb and Varnolt.MDB without changing them: the
database engine's integrity check of each file, then the rules of the books: no
receipt or invoice line without its bill, no bill for a stall that does not exist, no
more lines on a bill than its form holds (4 on a receipt, 3 on an invoice), no money
with more than two decimals, no lease ending before it starts, no let stall without
its lease dates, no two users of one name, no data-dictionary row naming a table or
column that does not exist. Prints a report in Chinese.

Exit codes: 0 nothing wrong, 3 problems found (listed in the report), 1 the check
could not run, 2 bad command line.

  --data DIR    the data folder (default: the one ShellDesktop.ini names in the
                program folder, or the program folder itself)
  --help        show this text
)";

int runCheck(const QStringList& arguments)
{
    const CommandLine line(QStringLiteral("check"), arguments, {QStringLiteral("--data")});
    // No positional argument is accepted, and fail throws a UsageError, so nothing below runs when
    // one is given.
    if (!line.positional().isEmpty())
        line.fail(QStringLiteral("unknown argument %1").arg(line.positional().first()));
    const QString data = dataPathFor(line.value(QStringLiteral("--data")));
    const DataCheckReport report = checkDataFolder(data, market::marketBookRules());
    writeOut(report.text(data));
    // Found problems give 3, kept apart from a check that could not run, which leaves by a thrown
    // error instead of a return value.
    return report.clean() ? 0 : 3;
}

} // namespace dorvex::admin
