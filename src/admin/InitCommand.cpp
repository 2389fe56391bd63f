#include "admin/Commands.h"
#include "admin/Console.h"

#include "app/DataFolderSetup.h"

#include <QDate>

namespace dorvex::admin {

const char* const InitHelp = R"(Usage: dorvex-admin init DIR [--demo] [--force]

Makes the databases of a data folder: Sysinfo.mdb (users, catalogue, reports, bills),
Varnolt.MDB (market tables) and base.mdb (the empty template), all with the system's
database password. DIR is created when missing.

  --demo    fill Varnolt.MDB with demonstration data, dated from today
  --force   replace the databases when DIR already holds any of them
            (without it, an existing database is never touched)
  --help    show this text
)";

int runInit(const QStringList& arguments)
{
    QString folder;
    bool demo = false;
    bool force = false;
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--demo"))
            demo = true;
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
    createDataFolder(folder, demo, force, QDate::currentDate());
    return 0;
}

} // namespace dorvex::admin
