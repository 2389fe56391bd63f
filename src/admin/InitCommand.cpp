/*
 * Parses the init command's arguments by hand and passes the folder, the force flag and an
 * optional demo filler to createDataFolder. The filler is set only with --demo and captures the
 * chosen day by value. When createDataFolder calls it with a connection, it fills that database
 * with demonstration data dated from that day. A --date without --demo is accepted and has no
 * effect.
 */
#include "admin/Commands.h"
#include "admin/Console.h"

#include "app/DataFolderSetup.h"
#include "market/DemoData.h"

#include <QDate>

namespace dorvex::admin {

const char* const InitHelp = R"(Usage: dorvex-admin init DIR [--demo [--date YYYY-MM-DD]] [--force]

Makes the databases of a data folder: Sysinfo.mdb (users, catalogue, reports, bills),
Varnolt.MDB (market tables) and base.mdb (the empty template), all with the system's
database password. DIR is created when missing.

  --demo    fill Varnolt.MDB with demonstration data, dated from today
  --date YYYY-MM-DD
            date the demonstration data from this day instead of today
  --force   replace the databases when DIR already holds any of them
            (without it, an existing database is never touched)
  --help    show this text
)";

int runInit(const QStringList& arguments)
{
    QString folder;
    bool demo = false;
    bool force = false;
    QDate day = QDate::currentDate();
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--demo"))
            demo = true;
        else if (argument == QLatin1String("--date")) {
            // A --date at the end has no value; the empty text then fails the date check and gives
            // the same message as a malformed date.
            const QString text = i + 1 < arguments.size() ? arguments[++i] : QString();
            day = QDate::fromString(text, Qt::ISODate);
            if (!day.isValid())
                throw UsageError(QStringLiteral("init: --date needs a date YYYY-MM-DD, not \"%1\"").arg(text));
        }
        else if (argument == QLatin1String("--force"))
            force = true;
        else if (argument.startsWith(QLatin1Char('-')))
            throw UsageError(QStringLiteral("init: unknown option %1").arg(argument));
        else if (folder.isEmpty())
            folder = argument;
        else
            throw UsageError(QStringLiteral("init: only one folder may be given"));
    }
    if (folder.isEmpty())
        throw UsageError(QStringLiteral("init: the data folder is missing"));
    DemoFiller filler;
    if (demo)
        filler = [day](db::Connection& connection) { market::fillDemoData(connection, day); };
    createDataFolder(folder, force, filler);
    return 0;
}

} // namespace dorvex::admin
