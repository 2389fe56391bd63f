/*
 * Finds other local processes that hold a folder's databases open by scanning /proc. For each
 * numeric entry except this process, its descriptor links are resolved and compared with the
 * database paths and the engine's journal, WAL and shared-memory files beside them. A process is
 * listed once, on its first matching descriptor, under the name from its comm file.
 */
#include "app/FolderUsers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <unistd.h>

namespace dorvex {

namespace {

// A database and the engine's files beside it; any of them open means the database is in use.
QSet<QString> filesOf(const QString& folder, const QStringList& databaseNames)
{
    QSet<QString> files;
    // The canonical path is used so that it compares equal with the symlink-free absolute paths
    // that readlink returns for descriptors.
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    for (const QString& name : databaseNames) {
        const QString path = QDir(canonicalFolder).filePath(name);
        for (const char* suffix : {"", "-journal", "-wal", "-shm"})
            files.insert(path + QLatin1String(suffix));
    }
    return files;
}

QString programName(const QString& process)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(process));
    // A process that has ended, or whose comm cannot be read, is still listed, under a generic
    // name.
    if (!comm.open(QIODevice::ReadOnly))
        return QStringLiteral("未知程序");
    return QString::fromUtf8(comm.readAll().trimmed());
}

// The file a descriptor of another process is open on.
QString openFile(const QString& descriptor)
{
    char target[4096];
    // readlink adds no terminating zero, so only length bytes are used. A failed read returns -1
    // and yields an empty path, which is in no set.
    const ssize_t length = ::readlink(QFile::encodeName(descriptor).constData(), target, sizeof target);
    return length > 0 ? QFile::decodeName(QByteArray(target, int(length))) : QString();
}

} // namespace

QStringList programsUsingDatabases(const QString& folder, const QStringList& databaseNames)
{
    const QSet<QString> files = filesOf(folder, databaseNames);
    const QString self = QString::number(QCoreApplication::applicationPid());
    QStringList programs;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& process : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        // Only numeric entries of /proc are processes; every other entry is skipped.
        process.toLongLong(&number);
        if (!number || process == self)
            continue;
        const QDir descriptors(proc.filePath(process + QStringLiteral("/fd")));
        // Unreadable for another user's programs: the list is empty then.
        for (const QString& descriptor :
             descriptors.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
            if (files.contains(openFile(descriptors.filePath(descriptor)))) {
                programs.append(QStringLiteral("%1（进程 %2）").arg(programName(process), process));
                break;
            }
        }
    }
    return programs;
}

} // namespace dorvex
