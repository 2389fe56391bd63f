/*
 * Implements the bill subcommand. parseOptions checks the arguments by hand. runBill then points
 * the global SysParam.DataPath at the data folder and opens the system database, the catalogue and
 * the application database. It builds the receipt or invoice page for the given number and writes
 * that page to the PDF file.
 */
#include "admin/Commands.h"
#include "admin/Console.h"
#include "admin/DataFolderOption.h"

#include "app/DataModules.h"
#include "app/Database.h"
#include "app/DatabaseFiles.h"
#include "app/SysParam.h"
#include "dictionary/Catalogue.h"
#include "dictionary/CatalogueRules.h"
#include "market/BillAmounts.h"
#include "market/ReceiptBill.h"

namespace dorvex::admin {

const char* const BillHelp = R"(Usage: dorvex-admin bill [--data DIR] receipt|invoice PJBH FILE.pdf

Prints the receipt (NM_009) or unified invoice (NM_012) numbered PJBH to the PDF
file FILE.pdf, on the page the bill windows preview: the bill layout PJ_001
(receipt) or PJ_002 (invoice) of the bill catalogue, its boxes filled with the
date, payer, lines, the total in capital numerals and the signatories. No
printer offset applies to a PDF.

  --data DIR   the data folder (default: the one ShellDesktop.ini names in the
               program folder, or the program folder itself)
  --help       show this text

The file is written under a temporary name and takes its name only when whole.
Exit code 1 with a message for an unknown bill, a missing or short layout, an
amount the form cannot print or an unwritable file.
)";

namespace {

// Parsed arguments; invoice is false for a receipt.
struct BillOptions
{
    QString dataFolder;
    bool invoice = false;
    QString number;
    QString file;
};

// Walks the arguments once. --data consumes the next argument, any other -- option is refused, and
// everything else is positional. Exactly three positionals are needed, in the order kind, number,
// file.
BillOptions parseOptions(const QStringList& arguments)
{
    BillOptions options;
    QStringList positional;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--data")) {
            // --data as the last argument has no value to take.
            if (i + 1 >= arguments.size())
                throw UsageError(QStringLiteral("bill: --data needs a value"));
            options.dataFolder = arguments[++i];
        } else if (argument.startsWith(QLatin1String("--"))) {
            throw UsageError(QStringLiteral("bill: unknown option %1").arg(argument));
        } else {
            positional.append(argument);
        }
    }
    if (positional.size() != 3)
        throw UsageError(QStringLiteral("bill: give receipt or invoice, the bill number and the PDF file"));
    // The kind words must match exactly in lower case, while the .pdf test ignores case, so
    // Receipt is refused but OUT.PDF is accepted.
    if (positional[0] != QLatin1String("receipt") && positional[0] != QLatin1String("invoice"))
        throw UsageError(QStringLiteral("bill: the kind must be receipt or invoice, not %1").arg(positional[0]));
    if (!positional[2].endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        throw UsageError(QStringLiteral("bill: the file must end in .pdf"));
    options.invoice = positional[0] == QLatin1String("invoice");
    options.number = positional[1];
    options.file = positional[2];
    return options;
}

} // namespace

int runBill(const QStringList& arguments)
{
    const BillOptions options = parseOptions(arguments);
    // Set before any database is opened, since each database path below is built from it.
    SysParam.DataPath = dataPathFor(options.dataFolder);

    TDataModules modules;
    // The system database and the catalogue tables are opened first. The application database,
    // opened with the same password, is the connection the page is read through.
    OpenJetDatabase(modules.SysADOConnection, SysParam.DataPath + SystemDatabaseFile, SystemDatabasePassword);
    AttachCatalogue(modules);
    OpenCatalogueTables();
    OpenJetDatabase(modules.UserADOConnection, SysParam.DataPath + ApplicationDatabaseFile, SystemDatabasePassword);

    const market::BillPage page = options.invoice
                                      ? market::invoiceBillPage(modules.UserADOConnection, options.number)
                                      : market::receiptBillPage(modules.UserADOConnection, options.number);
    // The title is the form name with the bill number appended directly, with no separator.
    const QString title = (options.invoice ? market::InvoiceFormName : market::ReceiptFormName) + options.number;
    page.printJob(title).writePdf(options.file);
    return 0;
}

} // namespace dorvex::admin
