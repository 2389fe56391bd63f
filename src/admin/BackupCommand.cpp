/*
 * Runs the backup subcommand. It accepts only its three options, resolves the data folder, writes
 * one archive of it into the target folder through backupDataFolder, optionally prunes that
 * folder, and prints the archive's path. Pruning happens only once the new archive exists.
 */
#include "admin/Commands.h"
#include "admin/CommandLine.h"
#include "admin/Console.h"
#include "admin/DataFolderOption.h"

#include "app/Backup.h"

namespace dorvex::admin {

const char* const BackupHelp = R"(Usage: dorvex-admin backup [--data DIR] [--to FOLDER] [--keep N]

Copies the system database Sysinfo.mdb and the application database Varnolt.MDB of
the data folder into one new archive file in FOLDER, named by the date and time
(数据备份-YYYYMMDD-HHMMSS.dvxbak), while other programs keep working: each database is
copied through the database engine as it stands at one moment, still encrypted with
the system's database password. Prints the archive's path.

The archive is the program's own layout: a header, the two databases' bytes, and a
manifest (date, program version, every table with its row count, the SHA-256 of each
database), closed by the manifest's own SHA-256. The encrypted pages do not compress,
so a zip would only add its directory; the checksums let a restore refuse a damaged
archive before it changes anything. The archive is written under a temporary name and
takes its name only when complete and on the disk: a failure, a full disk or a kill
leaves only the earlier archives. No archive is ever replaced.

  --data DIR    the data folder (default: the one ShellDesktop.ini names in the
                program folder, or the program folder itself)
  --to FOLDER   where the archive goes (default: "<data folder>-备份" beside the data
                folder); made when missing
  --keep N      afterwards remove all but the newest N archives of FOLDER
  --help        show this text
)";

int runBackup(const QStringList& arguments)
{
    const CommandLine line(QStringLiteral("backup"), arguments,
                           {QStringLiteral("--data"), QStringLiteral("--to"), QStringLiteral("--keep")});
    // Every argument must be an option; the first stray one is named in the error.
    if (!line.positional().isEmpty())
        line.fail(QStringLiteral("unknown argument %1").arg(line.positional().first()));
    const QString dataFolder = line.value(QStringLiteral("--data"));
    QString target = line.value(QStringLiteral("--to"));
    // -1 means no --keep was given, so no pruning follows. A given value must parse as a whole
    // number of at least 1, so --keep 0 or --keep two is refused.
    int keep = -1;
    if (line.has(QStringLiteral("--keep"))) {
        bool number = false;
        keep = line.value(QStringLiteral("--keep")).toInt(&number);
        if (!number || keep < 1)
            line.fail(QStringLiteral("--keep needs a number of at least 1"));
    }
    // Resolved through dataPathFor even when --data was not given. The default target is then
    // derived from this resolved path, not from the raw option.
    const QString data = dataPathFor(dataFolder);
    if (target.isEmpty())
        target = defaultBackupFolder(data);
    const QString archive = backupDataFolder(data, target);
    if (keep > 0)
        pruneBackups(target, keep);
    // Only the path goes to standard output, as one line.
    writeOut(archive + u'\n');
    return 0;
}

} // namespace dorvex::admin
