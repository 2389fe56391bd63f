/*
 * Implements two commands. extract copies a period of the application database into a new database
 * built from the program folder's template, and template makes that empty template file. extract
 * checks the target folder against the program and data folders and refuses an existing target
 * unless --force is given. Only then does it open the source database and run the extraction. The
 * per-table counts come back in the order of extractedTables(), which supplies the printed names.
 */
#include "admin/Commands.h"
#include "admin/Console.h"
#include "admin/DataFolderOption.h"

#include "app/Database.h"
#include "app/DatabaseFiles.h"
#include "app/Folders.h"
#include "market/DataExtraction.h"
#include "platform/db/Connection.h"
#include "platform/error/AppError.h"

#include <QDate>
#include <QFileInfo>

namespace dorvex::admin {

const char* const ExtractHelp =
    R"(Usage: dorvex-admin extract [--data DIR] --from YYYY-MM-DD --to YYYY-MM-DD [--force] FOLDER

Data extraction, as the window "数据提取" does it: makes a new Varnolt.MDB in FOLDER
from the template base.mdb of the program folder, holding every stall, code table
and applicant of the data folder, and the receipts, invoices and their lines dated
(KPRQ) from --from to --to, both days included. A start after the end copies no
receipts or invoices and everything else.

The new file is written under a temporary name and takes its name only when every
table is complete: a failure leaves no new file and an older Varnolt.MDB in FOLDER
as it was. FOLDER may not be the program folder or the data folder (also not through
a link). Prints the rows copied per table.

  --data DIR         the data folder (default: the one ShellDesktop.ini names in the
                     program folder, or the program folder itself)
  --from, --to       the period, both required
  --force            replace a Varnolt.MDB already in FOLDER (without it, one there
                     is refused)
  --help             show this text
)";

const char* const TemplateHelp = R"(Usage: dorvex-admin template FILE

Makes the empty template database that data extraction copies (base.mdb beside the
programs; the build makes it there): the market's tables without rows, keyed with
the system's database password. An existing FILE is replaced once the new one is whole.
)";

namespace {

// Parsed extract options. from and to start as invalid dates, which is how a missing --from or
// --to is detected.
struct ExtractOptions
{
    QString dataFolder;
    QDate from;
    QDate to;
    bool force = false;
    QString folder;
};

// Reads the date after the option at index and moves index onto it. The option name is taken first
// so the message can name it even when no value follows.
QDate dateValue(const QStringList& arguments, qsizetype& index)
{
    const QString option = arguments[index];
    if (index + 1 >= arguments.size())
        throw UsageError(QStringLiteral("extract: %1 needs a date YYYY-MM-DD").arg(option));
    const QString text = arguments[++index];
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (!date.isValid())
        throw UsageError(QStringLiteral("extract: %1 needs a date YYYY-MM-DD, not \"%2\"").arg(option, text));
    return date;
}

ExtractOptions parseOptions(const QStringList& arguments)
{
    ExtractOptions options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--data")) {
            if (i + 1 >= arguments.size())
                throw UsageError(QStringLiteral("extract: --data needs a value"));
            options.dataFolder = arguments[++i];
        } else if (argument == QLatin1String("--from")) {
            options.from = dateValue(arguments, i);
        } else if (argument == QLatin1String("--to")) {
            options.to = dateValue(arguments, i);
        } else if (argument == QLatin1String("--force")) {
            options.force = true;
        } else if (argument.startsWith(QLatin1String("--"))) {
            throw UsageError(QStringLiteral("extract: unknown option %1").arg(argument));
        } else if (options.folder.isEmpty()) {
            options.folder = argument;
        } else {
            throw UsageError(QStringLiteral("extract: only one folder may be given"));
        }
    }
    // Both bounds are required, but their order is not checked: a start after the end is passed on
    // as given.
    if (!options.from.isValid() || !options.to.isValid())
        throw UsageError(QStringLiteral("extract: --from and --to are required"));
    if (options.folder.isEmpty())
        throw UsageError(QStringLiteral("extract: the folder is missing"));
    return options;
}

} // namespace

int runExtract(const QStringList& arguments)
{
    const ExtractOptions options = parseOptions(arguments);
    const QString dataPath = dataPathFor(options.dataFolder);
    // The folder checks run before the template is looked for and before the existence test, so a
    // forbidden folder is refused whatever it holds.
    market::checkExtractionFolder(options.folder, programFolder(), dataPath);
    const QString templateFile = market::extractionTemplate(programFolder());
    // The test looks at the path extractionTarget builds in the folder; with --force an existing
    // file is left for extractPeriod to replace.
    if (QFileInfo::exists(market::extractionTarget(options.folder)) && !options.force)
        throw AppError(QStringLiteral("%1中已经有%2，没有覆盖（要覆盖请加 --force）。")
                           .arg(options.folder, ApplicationDatabaseFile));

    db::Connection source;
    OpenJetDatabase(source, dataPath + ApplicationDatabaseFile, SystemDatabasePassword);
    const market::ExtractionResult result =
        market::extractPeriod(source, templateFile, options.folder, options.from, options.to);
    QString out;
    // rowsCopied[i] is printed under extractedTables()[i], so both lists have to keep the same
    // order for names and counts to match.
    for (int i = 0; i < result.rowsCopied.size(); ++i)
        out += QStringLiteral("%1\t%2\n").arg(market::extractedTables()[i].name).arg(result.rowsCopied[i]);
    writeOut(out);
    return 0;
}

int runTemplate(const QStringList& arguments)
{
    // template takes exactly one argument, and a word starting with "--" is refused, so an option
    // is never taken as the file name.
    if (arguments.size() != 1 || arguments.first().startsWith(QLatin1String("--")))
        throw UsageError(QStringLiteral("template: give the file to make"));
    market::createTemplateDatabase(arguments.first());
    return 0;
}

} // namespace dorvex::admin
