/*
 * Parses the restore command, resolves the data folder and passes the archive and the folder to
 * restoreDataFolder, which does the proving and swapping. On success it prints the manifest's
 * creation time and both paths in native separators.
 */
#include "admin/Commands.h"
#include "admin/CommandLine.h"
#include "admin/Console.h"
#include "admin/DataFolderOption.h"

#include "app/Backup.h"

#include <QDir>

namespace dorvex::admin {

const char* const RestoreHelp = R"(Usage: dorvex-admin restore ARCHIVE [--data DIR]

Puts the databases of a backup archive (made by "dorvex-admin backup" or by the
desktop) in place of the data folder's Sysinfo.mdb and Varnolt.MDB.

First the archive is proven: its manifest's and each database's checksum, the
version of the program that made it (a later version's archive is refused), and each
database opening with the system's password, passing the engine's check and holding
the rows the manifest counted. Then, while another program on this computer has a
database of the data folder open, nothing happens and those programs are named. The
databases are swapped in all at once: whatever happens, even a kill or a power cut,
the folder holds either the old two or the restored two, never one of each. The
replaced databases stay beside the new ones as Sysinfo.mdb.before-restore and
Varnolt.MDB.before-restore (replacing those of an earlier restore).

  --data DIR    the data folder (default: the one ShellDesktop.ini names in the
                program folder, or the program folder itself)
  --help        show this text
)";

int runRestore(const QStringList& arguments)
{
    const CommandLine line(QStringLiteral("restore"), arguments, {QStringLiteral("--data")});
    // Exactly one archive is required; none and more than one are refused with separate messages.
    if (line.positional().isEmpty())
        line.fail(QStringLiteral("the archive is missing"));
    if (line.positional().size() > 1)
        line.fail(QStringLiteral("only one archive may be given"));
    const QString dataFolder = line.value(QStringLiteral("--data"));
    const QString archive = line.positional().first();
    const QString data = dataPathFor(dataFolder);
    // A failing restore throws, so the success line below is printed only when restoreDataFolder
    // returned its manifest.
    const BackupManifest manifest = restoreDataFolder(archive, data);
    // toNativeSeparators shows the paths as the platform writes them, e.g. with backslashes on
    // Windows.
    writeOut(QStringLiteral("已用 %1 做的备份（%2）恢复数据文件夹 %3。\n")
                 .arg(manifest.created.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                      QDir::toNativeSeparators(archive), QDir::toNativeSeparators(data)));
    return 0;
}

} // namespace dorvex::admin
