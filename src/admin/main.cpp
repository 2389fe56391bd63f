// dorvex-admin: the administrator's command line. Every command calls the same library
// code as the windows; this file only picks the command and reports how it ended.
#include "admin/Commands.h"
#include "admin/Console.h"

#include "platform/error/AppError.h"
#include "platform/error/FileSizeLimit.h"

#include "platform/ui/FontSubstitutions.h"

#include <QApplication>
#include <memory>

namespace {

const char* const ProgramHelp = R"(Usage: dorvex-admin COMMAND [ARGUMENTS]

Commands:
  init DIR [--demo] [--force]                    make the databases of a data folder
  sql [--data DIR] [--date YYYY-MM-DD] FILE|-    run a SQL script on the application database
  export [--data DIR] [--filter TEXT] SET FILE   export a data set to .xls/.xlsx/.htm/.xml/.txt
  chart [--data DIR] [--kind N] SQL FILE         draw a statement's result as a chart (.png/.pdf)
  report [--data DIR] [--area NAME] ID FILE.pdf  print a report of the catalogue to PDF
  bill [--data DIR] receipt|invoice PJBH FILE.pdf
                                                 print a receipt or unified invoice to PDF
  draw [--data DIR] [--seed N] [--save] AREA [STALL...]
                                                 the stall-number draw, repeatable by its seed
  extract [--data DIR] --from DATE --to DATE FOLDER
                                                 copy a period into a new Varnolt.MDB in FOLDER
  template FILE                                  make the empty template base.mdb
  arrears [--data DIR] [--date DATE] [FILE]      the let stalls that owe rent (.pdf/.xlsx/...)
  backup [--data DIR] [--to FOLDER] [--keep N]   copy the databases into a dated archive
  restore ARCHIVE [--data DIR]                   put an archive's databases in place
  check [--data DIR]                             check the databases and the books

"dorvex-admin COMMAND --help" tells more about a command.
The program folder (configuration files) is the folder of this program, or DORVEX_HOME when set.
Exit codes: 0 done, 1 the command failed (message on standard error), 2 bad command line.
)";

struct Command
{
    // Compared with the first command-line argument; the table relies on each name being unique.
    const char* name;
    // Receives the arguments after the command name and returns the exit code.
    int (*run)(const QStringList&);
    const char* help;
    // Charts are drawn by graphics widgets, and printouts measure their fonts, which needs the
    // widget application; it draws on no screen. The other commands need none.
    bool draws = false;
};

// Lookup walks this table in order and stops at the first name that matches. Only chart, report,
// bill and arrears set draws.
const Command Commands[] = {
    {"init", dorvex::admin::runInit, dorvex::admin::InitHelp},
    {"sql", dorvex::admin::runSql, dorvex::admin::SqlHelp},
    {"export", dorvex::admin::runExport, dorvex::admin::ExportHelp},
    {"chart", dorvex::admin::runChart, dorvex::admin::ChartHelp, true},
    {"report", dorvex::admin::runReport, dorvex::admin::ReportHelp, true},
    {"bill", dorvex::admin::runBill, dorvex::admin::BillHelp, true},
    {"draw", dorvex::admin::runDraw, dorvex::admin::DrawHelp},
    {"extract", dorvex::admin::runExtract, dorvex::admin::ExtractHelp},
    {"template", dorvex::admin::runTemplate, dorvex::admin::TemplateHelp},
    {"arrears", dorvex::admin::runArrears, dorvex::admin::ArrearsHelp, true},
    {"backup", dorvex::admin::runBackup, dorvex::admin::BackupHelp},
    {"restore", dorvex::admin::runRestore, dorvex::admin::RestoreHelp},
    {"check", dorvex::admin::runCheck, dorvex::admin::CheckHelp},
};

// Looks at every argument, so a --help or -h anywhere after a command shows that command's help
// instead of running it.
bool wantsHelp(const QStringList& arguments)
{
    return arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"));
}

// An empty argument list or an unknown command name throws UsageError, which main turns into exit
// code 2.
int dispatch(const QStringList& arguments)
{
    using namespace dorvex::admin;
    if (arguments.isEmpty())
        throw UsageError(QStringLiteral("a command is missing"));
    // Only the first argument is tested here, so program help needs --help or -h in the command's
    // place.
    if (wantsHelp({arguments.first()})) {
        writeOut(QString::fromUtf8(ProgramHelp));
        return 0;
    }
    for (const Command& command : Commands) {
        if (arguments.first() != QLatin1String(command.name))
            continue;
        // The command sees its arguments without its own name.
        const QStringList rest = arguments.mid(1);
        if (wantsHelp(rest)) {
            writeOut(QString::fromUtf8(command.help));
            return 0;
        }
        return command.run(rest);
    }
    throw UsageError(QStringLiteral("unknown command %1").arg(arguments.first()));
}

// Runs before any application object exists, so it reads the raw argv[1]. With no command it
// answers false.
bool draws(int argc, char** argv)
{
    for (const Command& command : Commands) {
        if (argc >= 2 && qstrcmp(argv[1], command.name) == 0)
            return command.draws;
    }
    return false;
}

// The returned object must stay alive while a command runs.
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv)
{
    if (!draws(argc, argv))
        return std::make_unique<QCoreApplication>(argc, argv);
    // The platform plugin is chosen when QApplication is constructed, so this variable must be set
    // before it. It lets drawing commands run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    auto application = std::make_unique<QApplication>(argc, argv);
    // Applied after the widget application exists, and only for commands that draw.
    dorvex::ui::applyFontSubstitutions();
    return application;
}

} // namespace

int main(int argc, char** argv)
{
    // Called before anything else runs.
    dorvex::failWritesPastTheFileSizeLimit();
    const std::unique_ptr<QCoreApplication> application = makeApplication(argc, argv);
    try {
        // QCoreApplication::arguments needs the application made just above; mid(1) drops the
        // program path.
        return dispatch(QCoreApplication::arguments().mid(1));
    } catch (const dorvex::admin::UsageError& error) {
        dorvex::admin::writeError(
            QStringLiteral("dorvex-admin: %1\nTry \"dorvex-admin --help\".\n").arg(error.message()));
        return 2;
    } catch (const dorvex::AppError& error) {
        dorvex::admin::writeError(error.message() + u'\n');
        return 1;
    } catch (const std::exception& error) {
        dorvex::admin::writeError(QString::fromUtf8(error.what()) + u'\n');
        return 1;
    }
}
