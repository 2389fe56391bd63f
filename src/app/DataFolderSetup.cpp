#include "app/DataFolderSetup.h"

#include "app/DatabaseFiles.h"
#include "app/SeedScript.h"
#include "market/DemoData.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DatabaseFile.h"
#include "platform/error/AppError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace dorvex {

namespace {

struct DatabasePlan
{
    QString fileName;
    QStringList scripts;
    bool demo = false;
};

// The name a database is built under until all three are complete.
QString pendingName(const QString& path)
{
    return path + QStringLiteral(".new");
}

void buildDatabase(const QString& path, const DatabasePlan& plan, const QDate& today)
{
    db::createDatabaseFile(path, SystemDatabasePassword);
    db::Connection connection;
    connection.setLoginPrompt(false);
    connection.setConnectionString(db::ConnectionString::forJetFile(path, SystemDatabasePassword));
    connection.open();
    for (const QString& script : plan.scripts)
        runSeedScript(connection, script);
    if (plan.demo)
        market::fillDemoData(connection, today);
    connection.close();
}

void removeFiles(const QStringList& paths)
{
    for (const QString& path : paths) {
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-journal"));
    }
}

} // namespace

void createDataFolder(const QString& folder, bool demo, bool force, const QDate& today)
{
    if (demo && !today.isValid())
        throw AppError(QStringLiteral("生成演示数据需要一个有效的日期。"));
    if (!QDir().mkpath(folder))
        throw AppError(QStringLiteral("无法创建数据文件夹：") + QDir::toNativeSeparators(folder));
    const QDir dir(folder);
    const QList<DatabasePlan> plans{
        {SystemDatabaseFile,
         {QStringLiteral(":/seed/system.sql"), QStringLiteral(":/seed/catalogue.sql")},
         false},
        {ApplicationDatabaseFile, {QStringLiteral(":/seed/market.sql")}, demo},
        {TemplateDatabaseFile, {QStringLiteral(":/seed/market.sql")}, false},
    };

    QStringList existing;
    for (const DatabasePlan& plan : plans) {
        if (QFileInfo::exists(dir.filePath(plan.fileName)))
            existing.append(plan.fileName);
    }
    if (!existing.isEmpty() && !force)
        throw AppError(
            QStringLiteral("数据文件夹%1中已经有数据库文件%2，没有覆盖。")
                .arg(QDir::toNativeSeparators(dir.absolutePath()), existing.join(QStringLiteral("、"))));

    QStringList pending;
    try {
        for (const DatabasePlan& plan : plans) {
            const QString path = pendingName(dir.filePath(plan.fileName));
            // A file left by an interrupted earlier run is ours to discard.
            QFile::remove(path);
            pending.append(path);
            buildDatabase(path, plan, today);
        }
    } catch (...) {
        removeFiles(pending);
        throw;
    }

    for (int i = 0; i < plans.size(); ++i) {
        const QString path = dir.filePath(plans.at(i).fileName);
        if ((QFileInfo::exists(path) && !QFile::remove(path)) || !QFile::rename(pending.at(i), path)) {
            removeFiles(pending.mid(i));
            throw AppError(QStringLiteral("无法替换数据库文件：") + QDir::toNativeSeparators(path));
        }
    }
}

} // namespace dorvex
