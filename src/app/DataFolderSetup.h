#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace dorvex {

namespace db {
class Connection;
}

// Fills the new application database with demonstration rows (the market's demo data); the
// caller chooses it, so that making a folder knows nothing of the market.
using DemoFiller = std::function<void(db::Connection& applicationDatabase)>;

// Makes the three databases of a data folder, all keyed with the system's password:
// Sysinfo.mdb (users, catalogue, papers, reports, bills), Varnolt.MDB (the market tables, with
// the rows of the demo filler when one is given) and base.mdb (the same tables, empty).
// The folder is created when missing. When any of the three files exists, it refuses unless force
// is set, and then replaces all three at once: a failure, or a crash at any point, leaves either
// the old three or the new three, never a mix (see the .cpp for how).
void createDataFolder(const QString& folder, bool force, const DemoFiller& demo = {});

// While the databases of a folder are being swapped, this file in the folder lists the old ones
// (a name per line); each old one waits beside it as NAME.replaced and each new one as NAME.new.
inline const QString ReplacementMarkerFile = QStringLiteral("数据库替换未完成.txt");

// Puts back the old databases of a folder whose replacement was interrupted (the marker is there),
// before the folder is opened; nothing to do otherwise. Throws AppError when another program is
// replacing the folder's databases right now, or when a file cannot be put back.
void recoverInterruptedReplacement(const QString& folder);

// Replacing some of a folder's databases with new ones, all at once: built first as NAME.new
// (newFile), then swapped in together (swapIn). Holds the folder's lock from construction on, so
// that no other program replaces or puts back the folder's databases meanwhile; an interrupted
// earlier replacement is put back first. New files not swapped in are removed on destruction.
// Throws AppError when another program holds the lock or the folder cannot be opened.
class DatabaseReplacement
{
public:
    explicit DatabaseReplacement(const QString& folder);
    ~DatabaseReplacement();
    DatabaseReplacement(const DatabaseReplacement&) = delete;
    DatabaseReplacement& operator=(const DatabaseReplacement&) = delete;

    // Where the new database of that name is built.
    QString newFile(const QString& name) const;

    // Swaps the new files of these databases in: afterwards the folder holds either all the old
    // ones or all the new ones, whatever happens. When keptSuffix is given, each replaced database
    // stays beside its successor as NAME+keptSuffix (an earlier file of that name goes); otherwise
    // it is removed.
    void swapIn(const QStringList& names, const QString& keptSuffix = {});

private:
    class FolderLock;
    QString folder_;
    std::unique_ptr<FolderLock> lock_;
    bool swapped_ = false;
};

} // namespace dorvex
